#!/usr/bin/env bash
# The real program under a frame cap: at frame_limit = 60 the title, play and the pause work as
# ever; a frame_limit that is no number is named in one line and the game plays uncapped.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "frame_limit = 60"
e2e_launch
e2e_skip_intro
e2e_start_play "capped"
e2e_function_key_gap
e2e_key F1
e2e_wait_still "F1 to pause the capped game"
e2e_key F1
e2e_wait_moving "F1 to end the pause of the capped game"
e2e_escape_to_title "capped"
e2e_quit_from_title "capped"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "capped: unexpected output: $(cat "$E2E_WORK/stderr.txt")"

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "frame_limit = seven"
e2e_start_game
e2e_wait_title
e2e_skip_intro
e2e_start_play "with a bad frame_limit"
e2e_escape_to_title "with a bad frame_limit"
e2e_quit_from_title "with a bad frame_limit"
expected="vexilor: allegro.cfg: [vexilor] frame_limit = seven no es valido (de 0 a 1000); se usa 0"
[ "$(cat "$E2E_WORK/stderr.txt")" = "$expected" ] ||
  e2e_fail "a bad frame_limit: standard error held: $(cat "$E2E_WORK/stderr.txt")"
echo "frame cap: ok"
