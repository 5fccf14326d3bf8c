#!/usr/bin/env bash
# The audio build steps refuse broken tunes, and effects that clip or do not begin and end at
# silence, instead of shipping them; what they accept comes out in the promised shape.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../assets/sound" && pwd)
work=$(mktemp -d /tmp/vexilor-sound-build.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

compile_tune() {
  cmake -DABC2MIDI=abc2midi -DSOURCE="$work/$1.abc" -DOUTPUT="$work/$1.mid" \
    -P "$scripts/compile_tune.cmake" >"$work/$1.log" 2>&1
}

render_effect() {
  cmake -DSOX=sox -DRECIPE="$work/$1.sox" -DOUTPUT="$work/$1.wav" -DRATE=22050 \
    -P "$scripts/render_effect.cmake" >"$work/$1.log" 2>&1
}

tune_header='X:1\nT:t\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n'
# name, body: each must be refused and leave no file behind.
while IFS='|' read -r name body; do
  printf "$tune_header%s\n" "$body" >"$work/$name.abc"
  if compile_tune "$name"; then fail "tune $name was accepted"; fi
  [ ! -e "$work/$name.mid" ] || fail "tune $name left a MIDI file"
done <<'EOF'
short_bar|C8|D7|E8|
open_chord|C8|D8|E8 [CE |
EOF

{
  printf "$tune_header"
  printf '%s\n' 'V:1' 'C4 E4|G8|' 'V:2' 'C,8|G,,8|'
} >"$work/good.abc"
compile_tune good || fail "good tune refused: $(cat "$work/good.log")"
# Two bars of 1920 ticks: every track, the last one too, ends with its last note, so a loop
# starts again on the beat (abc2midi alone leaves 26 ticks of silence).
tail_bytes=$(tail -c 4 "$work/good.mid" | od -An -tx1 | tr -d ' \n')
[ "$tail_bytes" = 00ff2f00 ] || fail "last track does not end on its last note: $tail_bytes"

# name, recipe lines: each must be refused and leave no file behind.
while IFS='|' read -r name first second; do
  printf '%s\n%s\n' "$first" "$second" >"$work/$name.sox"
  if render_effect "$name"; then fail "effect $name was accepted"; fi
  [ ! -e "$work/$name.wav" ] || fail "effect $name left a WAV file"
done <<'EOF'
clipping|layer 0 synth 0.2 square 440 gain 6|master gain 0
unknown_line|layer 0 synth 0.2 sine 440|volume 3
no_layer|# nothing|master gain -3
clicks_at_start|layer 0 synth 0.2 square 440 gain -6 fade h 0 0.2 0.05|master gain 0
cut_off_at_end|layer 0.002 synth 0.2 sine 440 gain -6 fade h 0.01|master gain 0
master_moves_start|layer 0.002 synth 0.2 sine 440 gain -6 fade h 0.01 0.2 0.05|master overdrive 6 highpass 40
EOF

printf '%s\n' 'layer 0.002 synth 0.2 sine 440 gain -6 fade h 0.01 0.2 0.05' \
  'layer 0.1 synth 0.2 sine 660 gain -6 fade h 0.01 0.2 0.05' 'master gain -n -3' >"$work/good.sox"
render_effect good || fail "good effect refused: $(cat "$work/good.log")"
shape="$(soxi -r "$work/good.wav") $(soxi -c "$work/good.wav") $(soxi -b "$work/good.wav")"
[ "$shape" = "22050 1 16" ] || fail "effect is not 22050 Hz mono 16-bit: $shape"
length=$(soxi -D "$work/good.wav")
[ "$length" = 0.300000 ] || fail "layers not placed at their start times: $length s"
echo "sound build checks: ok"
