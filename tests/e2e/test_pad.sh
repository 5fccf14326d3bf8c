#!/usr/bin/env bash
# The real program with a gamepad that exists only for this test (fake_pad.cpp, preloaded, in
# place of /dev/input/js0): fire cuts the intro, the directional pad chooses a line and fire
# starts the game; the stick and the directional pad fly, fire shoots, Start pauses and
# resumes, and the end-game button set in allegro.cfg's [vexilor] section brings back the
# title. In a second game the pad is pulled out while its stick is held: the ship stops and
# the keyboard flies it; plugged back in, the pad flies it and ends the game again. The
# keyboard only quits.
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

# band_median FILE X Y W H: the middle x of the lit pixels of the rectangle, in screen pixels;
# -1 when none is lit. The ship's pixels outnumber the stars', which leave it where it is.
band_median() {
  pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n' | grep -v '^$' | paste - - - |
    awk -v x0="$2" -v w="$4" '$1 + $2 + $3 > 0 { print x0 + (NR - 1) % w }' | sort -n |
    awk '{ x[NR] = $1 } END { print NR ? x[int((NR + 1) / 2)] : -1 }'
}

e2e_start_x
(cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH LD_PRELOAD=$fake_pad \
  VEXILOR_FAKE_PAD=$script exec ./vexilor >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_title

pad "button 0 1" "button 0 0"
e2e_wait "fire to cut the intro short" e2e_cursor_on 1
pad "axis 7 32767" "axis 7 0"
e2e_wait "the directional pad to choose the second line" e2e_cursor_on 2
pad "button 0 1" "button 0 0"
e2e_wait "fire on the menu to start a game" e2e_playing

# ship_at AXIS X Y W H TEST LIMIT: where the ship's pixels stand in the rectangle, across or
# down, passes `TEST LIMIT` (-gt 120, say); leaves the place in ship.
ship_at() {
  e2e_look
  ship=$(band_mean "$E2E_LOOK" "$2" "$3" "$4" "$5" "$1")
  E2E_SEEN="the ship's pixels at $1 $ship"
  [ "$ship" -ge 0 ] && [ "$ship" "$6" "$7" ]
}

# The ship starts at the left, level with the middle of the screen.
e2e_wait "the ship at the left at the start" ship_at x 0 250 800 100 -lt 100
x0=$ship

# The stick held right for a while; then the ship stands further right.
pad "axis 0 32767"
sleep 0.4
pad "axis 0 0"
e2e_wait "the stick to fly the ship right of x $x0" ship_at x 0 250 800 100 -gt $((x0 + 40))
x1=$ship
y0=$(band_mean "$E2E_LOOK" $((x1 - 40)) 0 80 540 y)
pad "axis 7 -32767"
sleep 0.3
pad "axis 7 0"
e2e_wait "the directional pad to fly the ship up from y $y0" ship_at y $((x1 - 40)) 0 80 540 \
  -lt $((y0 - 30))
y1=$ship

# Shots fly out in the ship's row, right of it.
row=$((y1 - 20))
# shots_lit TEST LIMIT: how many pixels are lit right of the ship passes `TEST LIMIT`.
shots_lit() {
  local lit
  e2e_look
  lit=$(e2e_lit "$E2E_LOOK" $((x1 + 40)) $row $((760 - x1)) 40)
  E2E_SEEN="$lit pixels lit right of the ship"
  [ "$lit" "$1" "$2" ]
}
shots_lit -lt 20 || e2e_fail "something already lit right of the ship"
pad "button 0 1"
e2e_wait "fire to shoot" shots_lit -gt 40
pad "button 0 0"

# Start pauses: the screen stands still until Start is pressed again, whatever else is held.
pad "button 7 1" "button 7 0"
e2e_wait_still "Start to pause the game"
cp "$E2E_LOOK" "$E2E_WORK/paused1.ppm"
pad "button 0 1" "axis 0 -32767"
# Fire and the stick held in the pause, long enough for many frames to see them.
sleep 0.5
pad "button 0 0" "axis 0 0"
e2e_wait_still "the pause to hold"
cmp -s "$E2E_WORK/paused1.ppm" "$E2E_LOOK" || e2e_fail "the screen moved during the pause"
pad "button 7 1" "button 7 0"
e2e_wait_moving "Start to end the pause"

pad "button 6 1" "button 6 0"
e2e_wait "the end-game button to bring back the title" e2e_title_shown

pad "button 0 1" "button 0 0"
e2e_wait "fire to cut the intro short" e2e_cursor_on any
pad "button 0 1" "button 0 0"
e2e_wait "fire on the menu to start a game" e2e_playing
e2e_wait "the ship at the left at the start" ship_at x 0 250 800 100 -lt 100
x0=$ship
# A new game, and the pad pulled out with the stick held right, as Linux does it (reads fail,
# the node goes), early in the life while only the stars pass: the ship stops where it is, and the keyboard flies it;
# plugged back in, the stick flies it again.
# ship_x TEST LIMIT: the middle of the ship's pixels across passes `TEST LIMIT`.
ship_x() {
  e2e_look
  ship=$(band_median "$E2E_LOOK" 0 250 800 100)
  E2E_SEEN="the middle of the ship's pixels at x $ship"
  [ "$ship" -ge 0 ] && [ "$ship" "$1" "$2" ]
}
# ship_stopped: the ship has stood within a few pixels for 0.6 s of looks, so that a game
# starved of the processor for a moment does not pass for one that stopped.
still_x=
ship_stopped() {
  local now
  now=$(date +%s%N)
  ship_x -ge 0 || return 1
  if [ -z "$still_x" ] || [ $((ship - still_x)) -gt 4 ] || [ $((still_x - ship)) -gt 4 ]; then
    still_x=$ship
    still_since=$now
  fi
  E2E_SEEN="the ship at x $ship, near x $still_x for $(((now - still_since) / 1000000)) ms"
  [ $((now - still_since)) -ge 600000000 ]
}
pad "axis 0 32767"
e2e_wait "the stick held to fly the ship right of x $((x0 + 60))" ship_x -gt $((x0 + 60))
pad unplug
e2e_wait "the ship to stop once the pad is pulled out" ship_stopped
[ "$ship" -lt 500 ] || e2e_fail "the ship flew on after the pad was pulled out, to x $ship"
x_stopped=$ship
xdotool keydown Left
e2e_wait "the keyboard to fly the ship left of x $x_stopped" ship_x -lt $((x_stopped - 30))
xdotool keyup Left
x_keys=$ship
pad plug "axis 0 0" "axis 0 32767"
e2e_wait "the pad plugged back in to fly the ship right of x $x_keys" ship_x -gt $((x_keys + 30))
pad "axis 0 0"
pad "button 6 1" "button 6 0"
e2e_wait "the end-game button of the pad plugged back in to bring back the title" e2e_title_shown
grep -q "fake pad" "$E2E_WORK/stderr.txt" && e2e_fail "the fake pad: $(cat "$E2E_WORK/stderr.txt")"
e2e_quit_from_title "pad"
echo "pad: ok"
