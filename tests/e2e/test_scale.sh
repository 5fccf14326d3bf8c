#!/usr/bin/env bash
# The real program at a scale: --scale 2 (over allegro.cfg's scale = 3) opens a 1600x1200
# window, every game pixel a whole 2x2 block, and plays there as at 800x600 while F8 still
# writes the 800x600 picture; full screen takes the desktop's own size and centres the largest
# scale that fits on black; a scale too large is one line and the largest that fits; a
# --scale without a scale is refused with status 2.
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
e2e_setup "$1"

# Where the game's picture stands on the X screen and how much it is grown.
SCALE=1
AT_X=0
AT_Y=0

# Every helper of lib.sh reads the game's own 800x600 picture, taken back from its blocks.
e2e_grab() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pamdepth 255 >"$E2E_WORK/whole.ppm"
  python3 "$here/scaled_blocks.py" reduce "$E2E_WORK/whole.ppm" "$SCALE" "$AT_X" "$AT_Y" >"$1" ||
    e2e_fail "the grab does not hold the game at $SCALE at ($AT_X, $AT_Y)"
}

# e2e_blocks_whole WHAT: the screen, standing still, is the game grown by SCALE at
# (AT_X, AT_Y), each block one colour, black all around.
e2e_blocks_whole() {
  local seen
  xwd -root -silent | xwdtopnm 2>/dev/null | pamdepth 255 >"$E2E_WORK/whole.ppm"
  seen=$(python3 "$here/scaled_blocks.py" check "$E2E_WORK/whole.ppm" "$SCALE" "$AT_X" "$AT_Y" 2>&1) ||
    e2e_fail "$1: $seen"
  echo "$1: $seen"
  [ -n "${E2E_KEEP:-}" ] && cp "$E2E_WORK/whole.ppm" "$E2E_WORK/${1// /-}.ppm"
  return 0
}

e2e_window_sized() {
  local geometry
  geometry=$(xdotool search --onlyvisible --name vexilor getwindowgeometry 2>/dev/null |
    sed -n 's/^ *Geometry: //p' | head -n 1)
  E2E_SEEN="the window ${geometry:-not found}"
  [ "$geometry" = "$1" ]
}

# start_at SCREEN ARGUMENT...: a private X server of that size, the game started with the
# arguments given.
start_at() {
  E2E_XVFB_ARGS="-screen 0 $1x24"
  e2e_start_x
  shift
  e2e_start_game "$@"
}

stop_game_and_x() {
  e2e_quit_from_title "$1"
  e2e_kill_own "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null || true
  E2E_XVFB_PID=
}

# Scale 2 in a window, the command line over allegro.cfg.
SCALE=2
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "scale = 3"
start_at 2560x1600 --scale 2
e2e_wait "a 1600x1200 window" e2e_window_sized 1600x1200
e2e_wait_title
e2e_skip_intro
e2e_start_play "at scale 2"
e2e_key F1
e2e_wait_still "F1 to pause at scale 2"
e2e_blocks_whole "paused at scale 2"
e2e_key F1
e2e_wait_moving "F1 to end the pause at scale 2"
e2e_function_key_gap
e2e_screenshot "$E2E_WORK/vexilor000.bmp"
shot_size="$(e2e_bmp_word "$E2E_WORK/vexilor000.bmp" 18 4)x$(e2e_bmp_word "$E2E_WORK/vexilor000.bmp" 22 4)"
[ "$shot_size" = 800x600 ] || e2e_fail "F8 at scale 2 wrote a picture of $shot_size"
e2e_escape_to_title "at scale 2"
stop_game_and_x "at scale 2"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "unexpected output at scale 2: $(cat "$E2E_WORK/stderr.txt")"

# Full screen with the largest that fits: the desktop's own size, scale 2 centred on black.
SCALE=2
AT_X=480
AT_Y=200
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "scale = 0"
start_at 2560x1600 --fullscreen
e2e_wait "the game's full screen" e2e_title_shown
e2e_wait_still "the intro's logo to stand still in full screen"
e2e_blocks_whole "the intro in full screen at scale 2"
stop_game_and_x "in full screen"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "unexpected output in full screen: $(cat "$E2E_WORK/stderr.txt")"

# Scale 3 in a window; 4 is too large for the desktop, which says so and takes 3.
SCALE=3
AT_X=0
AT_Y=0
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "scale = 4"
start_at 2400x1800
e2e_wait "a 2400x1800 window" e2e_window_sized 2400x1800
e2e_wait_title
e2e_wait_still "the intro's logo to stand still at scale 3"
e2e_blocks_whole "the intro at scale 3"
stop_game_and_x "at scale 3"
too_large="vexilor: la escala 4 no cabe en el escritorio de 2400x1800; se usa 3"
[ "$(cat "$E2E_WORK/stderr.txt")" = "$too_large" ] ||
  e2e_fail "scale 4 on 2400x1800 said: $(cat "$E2E_WORK/stderr.txt")"

# A --scale that is no scale ends the game at once, without a display.
for bad in "" "-1" "33" "dos"; do
  E2E_STATUS=0
  (cd "$E2E_WORK" && timeout 20 ./vexilor --window --scale $bad >"$E2E_WORK/stdout.txt" \
    2>"$E2E_WORK/stderr.txt") || E2E_STATUS=$?
  [ "$E2E_STATUS" -eq 2 ] || e2e_fail "--scale $bad ended with $E2E_STATUS"
  [ "$(wc -l <"$E2E_WORK/stderr.txt")" -eq 1 ] && grep -q -- "--scale" "$E2E_WORK/stderr.txt" ||
    e2e_fail "--scale $bad said: $(cat "$E2E_WORK/stderr.txt")"
done
echo "scale: ok"
