#!/usr/bin/env bash
# Prints how loud each tune's lead is against the rest of its parts, as the game plays them:
# each tune is played twice through Allegro's DIGMID with the built patches and sound set-up,
# the lead alone and everything but the lead, into ALSA file devices, and the two recordings
# are compared over the tenths of a second in which the lead sounds.
# Usage: mix_report.sh RENDERER BUILD_DIR (needs Xvfb, sox)
set -euo pipefail
renderer=$(realpath "$1")
build=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/vexilor-mix.XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# tune name, seconds to play (its length and a little), and the track of its lead
tunes="stage_tune 42 1
second_tune 39 1
halt_tune 29 1
attract_tune 50 1"

Xvfb -displayfd 3 -screen 0 320x200x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")

# render NAME SECONDS MODE TRACK: one recording, in a folder of its own with its own device.
render() {
  local dir=$work/$1-$3
  mkdir -p "$dir/home"
  # Allegro reads its set-up and the patches from beside the program.
  cp "$renderer" "$build/allegro.cfg" "$build/patches.dat" "$dir/"
  cat >"$dir/home/.asoundrc" <<ASOUND
pcm.!default {
  type plug
  slave { pcm "recorder"; format S16_LE; rate 44100; channels 2 }
}
pcm.recorder { type file; slave.pcm "null"; file "$dir/out.raw"; format "raw" }
ASOUND
  (cd "$dir" && HOME=$dir/home "./$(basename "$renderer")" "$build/assets/music/$1.mid" "$2" \
    "$3" "$4" >"$dir/log" 2>&1) || { echo "rendering $1 failed: $(cat "$dir/log")" >&2; exit 1; }
}

# Levels of 0.1 s windows in dB, one a line.
levels() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -r 8000 -c 1 -t dat - |
    awk '!/^;/ { s += $2 * $2; n++ } n == 800 {
           print (s > 0 ? 10 * log(s / n) / log(10) : -200); s = 0; n = 0 }'
}

renders=()
while read -r name seconds lead; do
  render "$name" "$seconds" only "$lead" &
  renders+=($!)
  render "$name" "$seconds" without "$lead" &
  renders+=($!)
done <<<"$tunes"
wait "${renders[@]}"

printf '%-13s %9s %9s %9s\n' tune lead rest lead-rest
while read -r name seconds lead; do
  levels "$work/$name-only/out.raw" >"$work/lead"
  levels "$work/$name-without/out.raw" >"$work/rest"
  paste "$work/lead" "$work/rest" | awk -v name="$name" '
    $1 > -45 { l += 10 ^ ($1 / 10); r += 10 ^ ($2 / 10); n++ }
    END {
      if (!n) { printf "%-13s no lead heard\n", name; exit }
      lead = 10 * log(l / n) / log(10); rest = 10 * log(r / n) / log(10)
      printf "%-13s %6.1f dB %6.1f dB %6.1f dB\n", name, lead, rest, lead - rest }'
done <<<"$tunes"
