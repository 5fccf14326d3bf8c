#!/usr/bin/env bash
# Practice starts in the real program: with --practice 98 the game opens on the halt, whose
# rocks fly at once; with --practice 126 the boss comes in; both say PRACTICA in the HUD, and
# --practice goes with --window before it or after it.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# count_pixels FILE.ppm X Y W H CONDITION: how many pixels of the rectangle meet the awk
# CONDITION on r, g and b.
count_pixels() {
  pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n' | grep -v '^$' | paste - - - |
    awk "{ r = \$1; g = \$2; b = \$3 } $6 { n++ } END { print n + 0 }"
}

# The HUD's white text between the score and the record.
practice_marked() {
  local white
  e2e_look
  white=$(count_pixels "$E2E_LOOK" 360 584 68 10 'r > 230 && g > 230 && b > 230')
  E2E_SEEN="$white white pixels where PRACTICA stands"
  [ "$white" -gt 40 ]
}

# The brown of the rocks across the sky between the ceiling and the ground row, far more of it
# than two dozen stars could show.
rocks_flying() {
  local brown
  e2e_look
  brown=$(count_pixels "$E2E_LOOK" 0 40 800 440 'r > 120 && r > g + 25 && g > b + 15')
  E2E_SEEN="$brown brown pixels in the sky"
  [ "$brown" -gt 1500 ]
}

# The boss's red hull on the right of the play area.
boss_in() {
  local red
  e2e_look
  red=$(count_pixels "$E2E_LOOK" 400 40 400 480 'r > 150 && g < 90 && b < 90')
  E2E_SEEN="$red red pixels on the right"
  [ "$red" -gt 800 ]
}

e2e_launch --practice 98 --window
e2e_skip_intro
e2e_start_play "practice at 98"
e2e_wait "PRACTICA in the HUD at 98" practice_marked
e2e_wait "the halt's rocks at 98" rocks_flying
# Kept with E2E_KEEP=1, to be looked at.
cp "$E2E_LOOK" "$E2E_WORK/rocks.ppm"
e2e_escape_to_title "practice at 98"
e2e_quit_from_title "practice at 98"

e2e_start_game --window --practice 126
e2e_wait_title
e2e_skip_intro
e2e_start_play "practice at 126"
e2e_wait "PRACTICA in the HUD at 126" practice_marked
e2e_wait "the boss at 126" boss_in
cp "$E2E_LOOK" "$E2E_WORK/boss.ppm"
e2e_escape_to_title "practice at 126"
e2e_quit_from_title "practice at 126"
echo "practice: ok"
