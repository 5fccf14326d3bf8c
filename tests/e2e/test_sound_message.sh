#!/usr/bin/env bash
# A machine whose sound device will not open: the sound message comes once, then the title
# menu comes up normally and F12 still quits with 0.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_write_config "[sound]" "digi_card = ALSA" "alsa_device = vexilor_no_such_device" \
  "midi_card = DIGI"
e2e_launch
e2e_skip_intro
e2e_wait "the menu after the sound message" e2e_cursor_on 1
e2e_key F12
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "F12 ended with $E2E_STATUS"
[ "$(grep -c "Error al inicializar la tarjeta de sonido" "$E2E_MESSAGES")" -eq 1 ] ||
  e2e_fail "sound message not shown exactly once: $(cat "$E2E_MESSAGES")"
echo "sound message: ok"
