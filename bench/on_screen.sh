#!/usr/bin/env bash
# Runs the benchmark on a real Allegro screen: a window on a private X server (Xvfb) at the
# game's size. Usage: bench/on_screen.sh BUILD_DIR [benchmark options...]
set -euo pipefail
# The benchmark runs from a folder of its own, so the build folder is made absolute.
build=$(cd "$1" && pwd)
shift
work=$(mktemp -d /tmp/vexilor-bench-screen.XXXXXX)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# Allegro reads allegro.cfg from the current folder: ask for its X11 window driver.
printf '[graphics]\ngfx_card = XWIN\n' >"$work/allegro.cfg"
cd "$work"
DISPLAY=:$(cat "$work/display") "$build/vexilor-bench" --screen "$@"
