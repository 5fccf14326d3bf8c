#!/usr/bin/env bash
# Practice starts in the real program: with --practice 98 the game opens on the halt, whose
# rocks fly at once; with --practice 126 the boss comes in; both say PRACTICA in the HUD, and
# --practice goes with --window before it or after it.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# The HUD's white text between the score and the record.
practice_marked() {
  local white
  e2e_look
  white=$(e2e_count_pixels "$E2E_LOOK" 360 584 68 10 'r > 230 && g > 230 && b > 230')
  E2E_SEEN="$white white pixels where PRACTICA stands"
  [ "$white" -gt 40 ]
}

e2e_launch --practice 98 --window
e2e_skip_intro
e2e_start_play "practice at 98"
e2e_wait "PRACTICA in the HUD at 98" practice_marked
e2e_wait "the halt's rocks at 98" e2e_rocks_flying
# Kept with E2E_KEEP=1, to be looked at.
cp "$E2E_LOOK" "$E2E_WORK/rocks.ppm"
e2e_escape_to_title "practice at 98"
e2e_quit_from_title "practice at 98"

e2e_start_game --window --practice 126
e2e_wait_title
e2e_skip_intro
e2e_start_play "practice at 126"
e2e_wait "PRACTICA in the HUD at 126" practice_marked
e2e_wait "the boss at 126" e2e_boss_in
cp "$E2E_LOOK" "$E2E_WORK/boss.ppm"
e2e_escape_to_title "practice at 126"
e2e_quit_from_title "practice at 126"
echo "practice: ok"
