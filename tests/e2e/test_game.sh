#!/usr/bin/env bash
# A whole game of the real program under X with injected keys: in each life the ship flies
# down to the first wave's height firing until it scores, then rams the wave, and so loses its
# three ships one after the other; the title comes back on its own, and the next game's HUD
# shows the hi-score of the last.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
# Keys are held down here for seconds: without repeats, a key still held when the last ship
# is lost cannot cut the title's intro short or start the next game.
E2E_XVFB_ARGS="-ardelay 600000"
e2e_launch
e2e_skip_intro
e2e_start_play
first=$E2E_WORK/vexilor000.bmp
e2e_screenshot "$first"

# A HUD field of row 585 (x, width) of a picture, as plain pixels.
field() {
  pnmcut -left "$2" -top 585 -width "$3" -height 8 "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' ' '
}
bmp_field() {
  bmptopnm "$1" 2>/dev/null >"$E2E_WORK/field.ppm"
  field "$E2E_WORK/field.ppm" "$2" "$3"
}

# What the screen shows now: the title, or the spare-ship count (x 100) and the score (x 240).
read_screen() {
  e2e_look
  now_title=no
  [ "$(e2e_pixel "$E2E_LOOK" 5 5)" != "0 0 255" ] || now_title=yes
  now_spare=$(field "$E2E_LOOK" 100 8)
  now_score=$(field "$E2E_LOOK" 240 64)
}
# Conditions on it, against the spare count and the score as they stood when the life began.
life_over() {
  read_screen
  E2E_SEEN="the same spare-ship count, no title"
  [ "$now_title" = yes ] || [ "$now_spare" != "$spare" ]
}
scored_or_over() {
  life_over && return 0
  E2E_SEEN="the same score and spare-ship count"
  [ "$now_score" != "$score" ]
}

# Each life is played from its first frames: the spare-ship count changes when one begins.
read_screen
spare=$now_spare
score=$now_score
seen=1
title=no
for life in 1 2 3 4; do
  # Down is held as long as the flight to the first wave's height takes.
  xdotool keydown space keydown Down
  sleep 1.2
  xdotool keyup Down
  e2e_wait "life $life: a hit on the wave, firing at its height" scored_or_over
  if ! life_over; then
    xdotool keydown Right
    e2e_wait "life $life: the ship lost, ramming the wave" life_over
  fi
  xdotool keyup Right keyup space
  if [ "$now_title" = yes ]; then
    title=yes
    break
  fi
  spare=$now_spare
  score=$now_score
  seen=$((seen + 1))
done
[ "$title" = yes ] || e2e_fail "the title did not come back after the ships were lost"
[ "$life" = 3 ] || e2e_fail "the title came back after $life lives, not 3"
[ "$seen" = 3 ] || e2e_fail "$seen spare-ship counts were shown, not 3"

e2e_skip_intro
e2e_start_play "the second game"
second=$E2E_WORK/vexilor001.bmp
e2e_screenshot "$second"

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
