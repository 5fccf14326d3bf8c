#!/usr/bin/env bash
# The real game's processor use on a private X server (Xvfb), on the title (the menu, then the
# attract screen), in play and in the pause, for each frame_limit given and each scale: the
# cores used (user and system time of all its threads, from /proc) over a stretch of each
# state, and those of the X server beside them. It prints figures and is never run as a test.
# Usage: bench/cpu_on_screen.sh BUILD_DIR [--silent] [--seconds S] [--scale N]... [LIMIT...]
# (default limits 0 60, scales 1 2; the window is 800N x 600N)
# The build's sound set-up plays into ALSA's null device, mixing as on a desktop; --silent
# installs no sound driver at all.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
silent=
seconds=10
limits=()
scales=()
while [ $# -gt 0 ]; do
  case $1 in
    --silent) silent=1 ;;
    --seconds) seconds=$2; shift ;;
    --scale) scales+=("$2"); shift ;;
    *) limits+=("$1") ;;
  esac
  shift
done
[ ${#limits[@]} -gt 0 ] || limits=(0 60)
[ ${#scales[@]} -gt 0 ] || scales=(1 2)
largest=$(printf '%s\n' "${scales[@]}" | sort -n | tail -n 1)

work=$(mktemp -d /tmp/vexilor-cpu.XXXXXX)
game=
xvfb=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/vexilor" "$build/vexilor.dat" "$work/"
[ -f "$build/patches.dat" ] && cp "$build/patches.dat" "$work/"
mkdir -p "$work/home"
printf 'pcm.!default { type null }\n' >"$work/home/.asoundrc"

Xvfb -displayfd 3 -screen 0 $((800 * largest))x$((600 * largest))x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

ticks_per_second=$(getconf CLK_TCK)
# Processor time of a process so far, in clock ticks: utime + stime, all threads.
cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}
# Cores the game used over the next stretch, and after a slash those the X server used
# drawing its frames.
measure() {
  local game_before x_before game_after x_after
  game_before=$(cpu_ticks "$game")
  x_before=$(cpu_ticks "$xvfb")
  sleep "$seconds"
  game_after=$(cpu_ticks "$game")
  x_after=$(cpu_ticks "$xvfb")
  awk -v g=$((game_after - game_before)) -v x=$((x_after - x_before)) \
    -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.3f/%.3f", g / hz / s, x / hz / s }'
}
key() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.15
}

for scale in "${scales[@]}"; do
for limit in "${limits[@]}"; do
  {
    echo "[graphics]"
    echo "gfx_card = XWIN"
    if [ -n "$silent" ]; then
      printf '[sound]\ndigi_card = 0\nmidi_card = 0\n'
    else
      cat "$build/allegro.cfg"
    fi
    printf '[vexilor]\nframe_limit = %s\nscale = %s\n' "$limit" "$scale"
  } >"$work/allegro.cfg"
  (cd "$work" && HOME=$work/home exec ./vexilor >"$work/out.txt" 2>&1) &
  game=$!
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name vexilor >/dev/null 2>&1 && break
    kill -0 "$game" 2>/dev/null || { cat "$work/out.txt" >&2; exit 1; }
    sleep 0.05
  done
  xdotool mousemove 400 300
  sleep 0.5
  key a
  title=$(measure)
  # The attract screen may be up by now: a key brings the menu back, and does nothing there.
  key a
  key space
  sleep 1
  play=$(measure)
  key F1
  pause=$(measure)
  key F1
  key Escape
  sleep 0.5
  key a
  key F12
  wait "$game" || true
  game=
  printf 'scale %s  frame_limit %-5s cores, game/X server: title %s  play %s  pause %s\n' \
    "$scale" "$limit" "$title" "$play" "$pause"
done
done
