#!/usr/bin/env bash
# The real program with a gamepad that exists only for this test (fake_pad.cpp, preloaded, in
# place of /dev/input/js0): fire cuts the intro, the directional pad chooses a line and fire
# starts the game; the stick and the directional pad fly, fire shoots, Start pauses and
# resumes, and the end-game button set in allegro.cfg's [vexilor] section brings back the
# title. The keyboard only quits.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_setup "$build"
fake_pad=$(cd "$build" && pwd)/tests/vexilor_fake_pad.so
[ -f "$fake_pad" ] || e2e_fail "no $fake_pad: build the vexilor_fake_pad target"
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "button_end_game = 6"
script=$E2E_WORK/pad.txt
: >"$script"

# pad LINE...: appends inputs to the pad's script, each held long enough for a frame to see.
pad() {
  local line
  for line in "$@"; do
    echo "$line" >>"$script"
    sleep 0.15
  done
}

# band_mean FILE X Y W H AXIS: where the lit pixels of the rectangle stand on average, across
# (x) or down (y), in screen pixels; -1 when none is lit.
band_mean() {
  pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n' | grep -v '^$' | paste - - - |
    awk -v x0="$2" -v y0="$3" -v w="$4" -v axis="$6" '
      $1 + $2 + $3 > 0 { p = NR - 1; sum += axis == "x" ? x0 + p % w : y0 + int(p / w); n++ }
      END { print n ? int(sum / n) : -1 }'
}

e2e_start_x
(cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH LD_PRELOAD=$fake_pad \
  VEXILOR_FAKE_PAD=$script exec ./vexilor >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_window
sleep 0.5

pad "button 0 1" "button 0 0"
sleep 0.3
[ "$(e2e_cursor_line)" = 1 ] || e2e_fail "fire did not cut the intro short"
pad "axis 7 32767" "axis 7 0"
[ "$(e2e_cursor_line)" = 2 ] || e2e_fail "the directional pad did not choose the second line"
pad "button 0 1" "button 0 0"
sleep 1.2
shot=$E2E_WORK/screen.ppm
e2e_grab "$shot"
[ "$(e2e_lit "$shot" 0 552 800 48)" -gt 1000 ] || e2e_fail "fire on the menu did not start a game"

# The ship starts at the left, level with the middle of the screen.
x0=$(band_mean "$shot" 0 250 800 100 x)
[ "$x0" -ge 0 ] && [ "$x0" -lt 100 ] || e2e_fail "no ship at the start (its pixels stand at x $x0)"
pad "axis 0 32767"
sleep 0.4
pad "axis 0 0"
e2e_grab "$shot"
x1=$(band_mean "$shot" 0 250 800 100 x)
[ "$x1" -gt $((x0 + 40)) ] || e2e_fail "the stick did not fly the ship right (x $x0 to $x1)"
y0=$(band_mean "$shot" $((x1 - 40)) 0 80 540 y)
pad "axis 7 -32767"
sleep 0.3
pad "axis 7 0"
e2e_grab "$shot"
y1=$(band_mean "$shot" $((x1 - 40)) 0 80 540 y)
[ "$y1" -ge 0 ] && [ "$y1" -lt $((y0 - 30)) ] ||
  e2e_fail "the directional pad did not fly the ship up (y $y0 to $y1)"

# Shots fly out in the ship's row, right of it.
row=$((y1 - 20))
[ "$(e2e_lit "$shot" $((x1 + 40)) $row $((760 - x1)) 40)" -lt 20 ] ||
  e2e_fail "something already lit right of the ship"
pad "button 0 1"
sleep 0.3
e2e_grab "$shot"
pad "button 0 0"
[ "$(e2e_lit "$shot" $((x1 + 40)) $row $((760 - x1)) 40)" -gt 40 ] || e2e_fail "fire shot nothing"

# Start pauses: the screen stands still until Start is pressed again.
pad "button 7 1" "button 7 0"
sleep 0.2
e2e_grab "$E2E_WORK/paused1.ppm"
pad "button 0 1" "axis 0 -32767"
sleep 0.5
e2e_grab "$E2E_WORK/paused2.ppm"
pad "button 0 0" "axis 0 0"
cmp -s "$E2E_WORK/paused1.ppm" "$E2E_WORK/paused2.ppm" || e2e_fail "the screen moved during the pause"
pad "button 7 1" "button 7 0"
sleep 0.3
e2e_grab "$E2E_WORK/resumed.ppm"
cmp -s "$E2E_WORK/paused2.ppm" "$E2E_WORK/resumed.ppm" && e2e_fail "Start did not end the pause"

pad "button 6 1" "button 6 0"
sleep 0.5
e2e_grab "$shot"
[ "$(e2e_pixel "$shot" 5 5)" = "0 0 255" ] || e2e_fail "the end-game button did not bring back the title"
grep -q "fake pad" "$E2E_WORK/stderr.txt" && e2e_fail "the fake pad: $(cat "$E2E_WORK/stderr.txt")"
e2e_quit_from_title "pad"
echo "pad: ok"
