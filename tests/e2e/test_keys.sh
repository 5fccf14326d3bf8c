#!/usr/bin/env bash
# The real program with moved keys: key_fire = LCONTROL fires in play, key_pause = P pauses;
# key_fire = A starts the game from the menu as Space does; a key name Allegro does not have
# is one line on standard error.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# shots_lit TEST LIMIT: how many pixels are lit right of the ship, in its row at the start,
# passes `TEST LIMIT`.
shots_lit() {
  local lit
  e2e_look
  lit=$(e2e_lit "$E2E_LOOK" 100 280 660 40)
  E2E_SEEN="$lit pixels lit right of the ship"
  [ "$lit" "$1" "$2" ]
}

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "key_fire = LCONTROL" \
  "key_pause = P"
e2e_launch
e2e_skip_intro
e2e_start_play "with moved keys"
shots_lit -lt 20 || e2e_fail "something already lit right of the ship"
xdotool keydown Control_L
e2e_wait "the left Control key to fire" shots_lit -gt 40
xdotool keyup Control_L
e2e_function_key_gap
e2e_key p
e2e_wait_still "P to pause"
e2e_key p
e2e_wait_moving "P to end the pause"
e2e_escape_to_title "with moved keys"
e2e_quit_from_title "with moved keys"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "unexpected output: $(cat "$E2E_WORK/stderr.txt")"

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "key_fire = A"
e2e_start_game
e2e_wait_title
e2e_skip_intro
e2e_key a
e2e_wait "the fire key A to start a game from the menu" e2e_playing
e2e_escape_to_title "with A to fire"
e2e_quit_from_title "with A to fire"

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "key_fire = CTRL"
e2e_start_game
e2e_wait_title
e2e_wait "the unknown key name to be said" e2e_in_file \
  '^vexilor: allegro.cfg: \[vexilor\] key_fire = CTRL no es una tecla de Allegro .*; se usa SPACE$' \
  "$E2E_WORK/stderr.txt"
e2e_quit_from_title "with an unknown key name"
echo "keys: ok"
