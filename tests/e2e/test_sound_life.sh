#!/usr/bin/env bash
# Records a life of the real program through the built sound set-up: the stage tune sounds
# from the first second of the life at a steady level and in stereo while the silent effects
# fire, a pause is silent but for its chime and the tune comes back after it, and the shots
# are heard once the effects have faded in.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_setup "$build"
recording=$E2E_WORK/recording.raw
e2e_record_sound "$build" "$recording"

# Where the recording stands now, in tenths of a second: the file grows in real time.
recorded_tenths() {
  echo $(($(stat -c %s "$recording") / 17640))
}

# quiet_now: the last half second recorded is silent (below -70 dB).
quiet_now() {
  local tail_levels
  tail_levels=$(tail -c $((5 * 17640)) "$recording" |
    sox -t raw -r 44100 -e signed -b 16 -c 2 - -r 8000 -c 1 -t dat - 2>/dev/null |
    awk '!/^;/ { s += $2 * $2; n++ } n == 800 {
           print (s > 0 ? 10 * log(s / n) / log(10) : -200); s = 0; n = 0 }')
  E2E_SEEN="the last tenths at $(echo "$tail_levels" | tr '\n' ' ')dB"
  [ "$(echo "$tail_levels" | awk '$1 < -70' | wc -l)" -eq 5 ]
}

e2e_launch
e2e_skip_intro
# The title jingle rings out in the silent menu before the life starts. The ship is left
# where a life puts it, out of the opening waves' way.
e2e_wait "the jingle to ring out in the menu" quiet_now
life_start=$(recorded_tenths)
# Space starts the life and, held, keeps the gun firing through it for some seconds of tune.
xdotool keydown space
sleep 8
xdotool keyup space
pause_start=$(recorded_tenths)
e2e_key F1
e2e_wait_still "F1 to pause the game"
# Three seconds of the pause, to be heard silent.
sleep 3
pause_end=$(recorded_tenths)
e2e_key F1
e2e_wait_moving "F1 to end the pause"
xdotool keydown space
# The effects fade in about 21 s into the life, the pause not counted: 13 s after the resume.
# The recording is marked where only the tune should be heard up to, 11 s on, and from where
# the shots should, 15 s on: on a busy machine it may fall behind the clock, so it is read by
# where it stood then, not by its own count of time.
sleep 11
tune_alone_until=$(recorded_tenths)
sleep 4
shots_from=$(recorded_tenths)
sleep 2
xdotool keyup space
life_end=$(recorded_tenths)
e2e_escape_to_title
e2e_quit_from_title "life recording"
[ -s "$recording" ] || e2e_fail "nothing was recorded"

# Levels of 0.1 s windows in dB, one a line, line n covering tenth n - 1 of the recording.
sox -t raw -r 44100 -e signed -b 16 -c 2 "$recording" -r 8000 -c 1 -t dat - |
  awk '!/^;/ { s += $2 * $2; n++ } n == 800 {
         print (s > 0 ? 10 * log(s / n) / log(10) : -200); s = 0; n = 0 }' >"$E2E_WORK/levels"

# level FROM TO: the mean level in dB of tenths FROM to TO - 1, power averaged.
level() {
  awk -v from="$1" -v to="$2" 'NR > from && NR <= to { s += 10 ^ ($1 / 10); n++ }
    END { v = (n && s > 0) ? 10 * log(s / n) / log(10) : -200; printf "%.1f\n", v }' "$E2E_WORK/levels"
}
# first_sound FROM: the first tenth from FROM on louder than -45 dB.
first_sound() {
  awk -v from="$1" 'NR > from && $1 > -45 { print NR - 1; exit }' "$E2E_WORK/levels"
}
# first_silence FROM: the first tenth from FROM on quieter than -70 dB.
first_silence() {
  awk -v from="$1" 'NR > from && $1 < -70 { print NR - 1; exit }' "$E2E_WORK/levels"
}
above() {
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'
}
# steady FROM TO: every second of tenths FROM to TO within 6 dB of the tune's level.
steady() {
  local t second
  for ((t = $1; t + 10 <= $2; t += 10)); do
    second=$(level "$t" $((t + 10)))
    above "$second" "$(awk -v x="$tune" 'BEGIN { print x - 6 }')" &&
      above "$(awk -v x="$tune" 'BEGIN { print x + 6 }')" "$second" ||
      e2e_fail "the tune is not steady at $((t / 10)) s of the recording: $second dB against $tune dB"
  done
}

# The file grows a little behind what is played, so each mark only brackets the sound it
# names. The tune starts within a second of Space and sounds without a break up to the pause.
tune_start=$(first_sound "$life_start")
[ -n "$tune_start" ] && [ "$tune_start" -le $((life_start + 10)) ] ||
  e2e_fail "no tune within a second of the life's start (tenth $life_start): ${tune_start:-none}"
pause_silence=$(first_silence "$tune_start")
[ -n "$pause_silence" ] && [ "$pause_silence" -ge "$pause_start" ] ||
  e2e_fail "the tune broke off before the pause, at tenth ${pause_silence:-none}"
tune=$(level "$tune_start" "$pause_start")
above "$tune" -40 || e2e_fail "the stage tune is too quiet: $tune dB"
steady "$tune_start" "$pause_start"
# The parts are panned apart, so the channels are far from copies of each other: a mono mix
# correlates near 1.
correlation=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$recording" -t dat - \
  trim "$(awk -v t="$tune_start" 'BEGIN { print t / 10 }')" \
  "$(awk -v t="$tune_start" -v p="$pause_start" 'BEGIN { print (p - t) / 10 }')" |
  awk '!/^;/ { lr += $2 * $3; ll += $2 * $2; rr += $3 * $3 }
       END { printf "%.3f\n", (ll > 0 && rr > 0) ? lr / sqrt(ll * rr) : 1 }')
above 0.9 "$correlation" || e2e_fail "the tune is nearly mono: left/right correlation $correlation"
# Paused: the chime ends within half a second, then silence; the tune back after the resume.
resumed=$(first_sound "$pause_silence")
[ "$pause_silence" -le $((pause_start + 8)) ] && [ "$resumed" -ge "$pause_end" ] ||
  e2e_fail "the pause is not silent: silence from tenth $pause_silence, sound again at $resumed" \
    "(pause from $pause_start to $pause_end)"
[ "$resumed" -le $((pause_end + 10)) ] || e2e_fail "no tune after the resume"
# The effects fade in about 13 s after the resume; up to then the firing gun is not heard.
steady "$resumed" "$tune_alone_until"
firing=$(level "$shots_from" "$life_end")
above "$firing" "$(awk -v x="$tune" 'BEGIN { print x + 3 }')" ||
  e2e_fail "no shots heard after the fade-in: $firing dB against the tune's $tune dB"
echo "sound life: ok (tune $tune dB from $(((tune_start - life_start) * 100)) ms into the life," \
  "left/right correlation $correlation, silent pause, firing $firing dB)"
