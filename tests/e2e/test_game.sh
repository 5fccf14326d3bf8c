#!/usr/bin/env bash
# A whole game of the real program under X with injected keys: in each life the ship flies
# down to the first wave's height firing, scores, then rams the wave, and so loses its three
# ships one after the other; the title comes back on its own, and the next game's HUD shows
# the hi-score of the last.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
# Keys are held down here for seconds: without repeats, a key still held when the last ship
# is lost cannot cut the title's intro short or start the next game.
E2E_XVFB_ARGS="-ardelay 600000"
e2e_launch
e2e_skip_intro
e2e_key space
sleep 0.5
e2e_key F8
first=$E2E_WORK/vexilor000.bmp
[ -f "$first" ] || e2e_fail "F8 wrote no screenshot at the start"

# A HUD field of row 585 (x, width) of a picture, as plain pixels.
field() {
  pnmcut -left "$2" -top 585 -width "$3" -height 8 "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' ' '
}
bmp_field() {
  bmptopnm "$1" 2>/dev/null >"$E2E_WORK/field.ppm"
  field "$E2E_WORK/field.ppm" "$2" "$3"
}

screen=$E2E_WORK/now.ppm
title_up() { [ "$(e2e_pixel "$screen" 5 5)" = "0 0 255" ]; }

# Each life is played from its first frames: the spare-ship count changes when one begins.
e2e_grab "$screen"
spare=$(field "$screen" 100 8)
seen=1
title=no
for life in 1 2 3 4; do
  xdotool keydown space keydown Down
  sleep 1.2
  xdotool keyup Down
  sleep 2.3
  xdotool keydown Right
  for _ in $(seq 120); do
    sleep 0.25
    e2e_grab "$screen"
    if title_up; then
      title=yes
      break
    fi
    now=$(field "$screen" 100 8)
    if [ "$now" != "$spare" ]; then
      spare=$now
      seen=$((seen + 1))
      break
    fi
  done
  xdotool keyup Right keyup space
  [ "$title" = yes ] && break
  kill -0 "$E2E_GAME_PID" || e2e_fail "the game ended in life $life"
done
[ "$title" = yes ] || e2e_fail "the title did not come back after the ships were lost"
[ "$life" = 3 ] || e2e_fail "the title came back after $life lives, not 3"
[ "$seen" = 3 ] || e2e_fail "$seen spare-ship counts were shown, not 3"

e2e_skip_intro
e2e_key space
sleep 0.5
e2e_key F8
second=$E2E_WORK/vexilor001.bmp
[ -f "$second" ] || e2e_fail "F8 wrote no screenshot in the second game"

# The score and hi-score (x 240 and 540): at the start of the first game both read 00000000;
# in the second the score does again, the hi-score not.
[ "$(bmp_field "$first" 240 64)" = "$(bmp_field "$first" 540 64)" ] ||
  e2e_fail "the first game began with a hi-score"
[ "$(bmp_field "$second" 240 64)" = "$(bmp_field "$first" 240 64)" ] ||
  e2e_fail "the second game began with a score"
[ "$(bmp_field "$second" 540 64)" != "$(bmp_field "$first" 540 64)" ] ||
  e2e_fail "the hi-score of the first game is not shown"

e2e_escape_to_title
e2e_quit_from_title
echo "game: ok"
