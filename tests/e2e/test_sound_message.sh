#!/usr/bin/env bash
# A machine whose sound device will not open: the sound message comes once, then the title
# menu comes up normally and F12 still quits with 0. SIGTERM, SIGINT or SIGHUP while the box
# is up closes it and ends the game.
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

# A stopping signal while the box waits to be closed closes it and ends the game by that
# signal, each of the three; the box stands in for xmessage and waits until it is ended.
cat >"$E2E_WORK/bin/xmessage" <<'STUB'
#!/bin/sh
printf 'xmessage:%s\n' "$*" >>"$E2E_MESSAGES"
trap 'echo closed >>"$E2E_MESSAGES"; exit 143' TERM
while :; do sleep 0.05; done
STUB
for signal in TERM INT HUP; do
  : >"$E2E_MESSAGES"
  e2e_start_game
  e2e_wait "the sound message box" e2e_in_file "^xmessage:" "$E2E_MESSAGES"
  kill "-$signal" "$E2E_GAME_PID"
  e2e_wait_exit
  [ "$E2E_STATUS" -eq $((128 + $(kill -l "$signal"))) ] ||
    e2e_fail "SIG$signal in the message box: status $E2E_STATUS"
  e2e_wait "the box to be closed" e2e_in_file "^closed$" "$E2E_MESSAGES"
done
echo "sound message and a signal: ok"
