#!/usr/bin/env bash
# A pad's device that is there but does not answer as a joystick (here a plain file named in
# allegro.cfg) is never handed to Allegro's driver, which would fail on it and leave its
# descriptor open at each of the four looks a second: the real program's open descriptors
# stay as they were through the menu's seven and a half idle seconds, and it plays with the
# keyboard.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
: >"$E2E_WORK/not_a_pad"
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" \
  "[joystick]" "joystick_device_0 = $E2E_WORK/not_a_pad"
e2e_start_x
e2e_start_game
e2e_wait_title
e2e_skip_intro
at_menu=$(ls "/proc/$E2E_GAME_PID/fd" | wc -l)
e2e_wait "the attract screen after the idle menu" e2e_attract_shown
after=$(ls "/proc/$E2E_GAME_PID/fd" | wc -l)
[ "$after" -eq "$at_menu" ] ||
  e2e_fail "open descriptors went from $at_menu at the menu to $after: $(ls -l "/proc/$E2E_GAME_PID/fd" | grep not_a_pad | head -n 3)"
e2e_key a
e2e_start_play
e2e_escape_to_title
e2e_quit_from_title "a device that is no pad"
echo "device that is no pad: ok ($after descriptors)"
