#!/usr/bin/env bash
# The real program under X: a game started from the menu runs, F8 writes vexilor000.bmp
# (800x600, 8 bits, the game's palette), F1 pauses and resumes, ESC goes back to the title
# and F12 quits with 0.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_launch
e2e_skip_intro
e2e_start_play

shot=$E2E_WORK/vexilor000.bmp
e2e_screenshot "$shot"
[ "$(e2e_bmp_word "$shot" 18 4)" = 800 ] || e2e_fail "the screenshot is not 800 wide"
[ "$(e2e_bmp_word "$shot" 22 4)" = 600 ] || e2e_fail "the screenshot is not 600 high"
[ "$(e2e_bmp_word "$shot" 28 2)" = 8 ] || e2e_fail "the screenshot is not 8 bits a pixel"
# Its colour table (blue, green, red, pad from byte 54) against the palette's source, allowing
# for the six bits a palette entry keeps.
od -An -v -t u1 -j 54 -N 1024 "$shot" | tr -s ' \n' '\n' | grep -v '^$' | paste - - - - >"$E2E_WORK/table.txt"
grep -E '^ *[0-9]+ +[0-9]+ +[0-9]+' "$(dirname "$0")/../../assets/palette/vexilor.gpl" >"$E2E_WORK/gpl.txt"
[ "$(wc -l <"$E2E_WORK/gpl.txt")" -eq 256 ] || e2e_fail "the palette source has no 256 colours"
paste "$E2E_WORK/table.txt" "$E2E_WORK/gpl.txt" | awk '
  function off(a, b) { return a > b ? a - b : b - a }
  off($3, $5) > 4 || off($2, $6) > 4 || off($1, $7) > 4 { bad++ }
  END { exit bad > 0 }' || e2e_fail "the screenshot does not carry the game's palette"
bmptopnm "$shot" >"$E2E_WORK/shot.ppm" 2>/dev/null || e2e_fail "the screenshot does not read as a BMP"
[ "$(e2e_lit "$E2E_WORK/shot.ppm" 0 552 800 48)" -gt 1000 ] || e2e_fail "the screenshot has no HUD panel"

# Paused, the screen stands still and other keys do nothing; resumed, the stars move again.
e2e_function_key_gap
e2e_key F1
e2e_wait_still "F1 to pause the game"
cp "$E2E_LOOK" "$E2E_WORK/paused1.ppm"
e2e_key F8 Escape
# Keys the pause ignores: once the screen stands still again after them, it is the same.
e2e_wait_still "the pause to hold after F8 and ESC"
cmp -s "$E2E_WORK/paused1.ppm" "$E2E_LOOK" || e2e_fail "the screen moved during the pause"
[ ! -e "$E2E_WORK/vexilor001.bmp" ] || e2e_fail "F8 wrote a screenshot during the pause"
e2e_key F1
e2e_wait_moving "F1 to end the pause"
[ "$(e2e_pixel "$E2E_LOOK" 5 5)" != "0 0 255" ] || e2e_fail "ESC during the pause ended the game"

e2e_escape_to_title
e2e_quit_from_title
echo "play: ok"
