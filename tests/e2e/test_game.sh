#!/usr/bin/env bash
# A whole game of the real program under X with injected keys: the ship flies and fires into
# the first wave, scores, rams it, and so loses its three ships one after the other; the title
# comes back on its own, and the next game's HUD shows the hi-score of the last.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_launch
e2e_skip_intro
e2e_key space
sleep 0.5
e2e_key F8
first=$E2E_WORK/vexilor000.bmp
[ -f "$first" ] || e2e_fail "F8 wrote no screenshot at the start"

# One life: down to the first wave's height firing all the way, then into the wave.
play_a_life() {
  xdotool keydown space keydown Down
  sleep 1.2
  xdotool keyup Down
  sleep 2.3
  xdotool keydown Right
  sleep 4
  xdotool keyup Right keyup space
}

grab_title() {
  local i
  for i in $(seq 40); do
    e2e_grab "$E2E_WORK/now.ppm"
    [ "$(e2e_pixel "$E2E_WORK/now.ppm" 5 5)" = "0 0 255" ] && return 0
    sleep 0.25
  done
  return 1
}

title=no
for life in 1 2 3 4; do
  kill -0 "$E2E_GAME_PID" || e2e_fail "the game ended during life $life"
  play_a_life
  # Each life starts again from the stage's first second; after the third the title comes.
  if grab_title; then
    title=yes
    break
  fi
done
[ "$title" = yes ] || e2e_fail "the title did not come back after the ships were lost"
[ "$life" = 3 ] || e2e_fail "the title came back after $life lives, not 3"

e2e_skip_intro
e2e_key space
sleep 0.5
e2e_key F8
second=$E2E_WORK/vexilor001.bmp
[ -f "$second" ] || e2e_fail "F8 wrote no screenshot in the second game"

# The HUD's score and hi-score fields (8 digits at x 240 and 540, row 585): at the start of
# the first game both read 00000000; in the second the score does again, the hi-score not.
field() {
  bmptopnm "$1" 2>/dev/null | pnmcut -left "$2" -top 585 -width 64 -height 8 | pnmtoplainpnm |
    tail -n +4 | tr -s ' \n' ' '
}
[ "$(field "$first" 240)" = "$(field "$first" 540)" ] || e2e_fail "the first game began with a hi-score"
[ "$(field "$second" 240)" = "$(field "$first" 240)" ] || e2e_fail "the second game began with a score"
[ "$(field "$second" 540)" != "$(field "$first" 540)" ] || e2e_fail "the hi-score of the first game is not shown"

e2e_escape_to_title
e2e_quit_from_title
echo "game: ok"
