#!/usr/bin/env bash
# Records what the real program plays, through the built sound set-up, into an ALSA file
# device: the title jingle (a sample through ALSA), a silent menu, then the attract music,
# which only DIGMID can turn into sound; none of it clipped.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_setup "$build"
recording=$E2E_WORK/recording.raw
e2e_record_sound "$build" "$recording"

# Levels of 0.1 s windows of the recording so far, in dB, one a line.
levels() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$recording" -r 8000 -c 1 -t dat - 2>/dev/null |
    awk '!/^;/ { s += $2 * $2; n++ } n == 800 {
           print (s > 0 ? 10 * log(s / n) / log(10) : -200); s = 0; n = 0 }'
}
# The runs of sound (above -45 dB) and of silence (below -70 dB) in order, with their lengths
# in tenths of a second; what lies between is neither.
runs() {
  levels | awk '{ k = $1 > -45 ? "sound" : ($1 < -70 ? "silence" : "between") }
            k != last { if (last != "") print last, count; last = k; count = 0 } { count++ }
            END { print last, count }' | awk '$1 != "between"'
}
# heard STAGES: the recording holds the first STAGES of: a jingle of at least 1 s of sound;
# at least 3 s of silence (the menu); at least 2 s of sound (the music).
heard() {
  local seen
  seen=$(runs)
  E2E_SEEN="runs: $(echo "$seen" | tr '\n' ',')"
  echo "$seen" | awk -v want="$1" '
    stage == 0 && $1 == "sound" && $2 >= 10 { stage = 1; next }
    stage == 1 && $1 == "silence" && $2 >= 30 { stage = 2; next }
    stage == 2 && $1 == "sound" && $2 >= 20 { stage = 3 }
    END { exit stage < want }'
}

e2e_start_x
e2e_start_game
e2e_wait_title
# The jingle starts when the logo has slid in; a key after a second of it skips the rest of
# the intro.
e2e_wait "a second of the title jingle" heard 1
e2e_skip_intro
# The menu left without a key gives way to the attract screen and its music.
e2e_wait "the attract screen" e2e_attract_shown
e2e_wait "the jingle, a silent menu and two seconds of attract music" heard 3
e2e_key a F12
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "F12 ended with $E2E_STATUS"
[ ! -s "$E2E_MESSAGES" ] || e2e_fail "sound did not start: $(cat "$E2E_MESSAGES")"
[ -s "$recording" ] || e2e_fail "nothing was recorded"

# A sample at full scale is clipping.
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$recording" -n stats 2>&1 |
  awk '/^Pk lev dB/ { print $4 }')
awk -v p="$peak" 'BEGIN { exit !(p < -0.1) }' || e2e_fail "clipped: peak $peak dB"
heard 3 || e2e_fail "no jingle, silent menu and music in order; $E2E_SEEN"
echo "sound recording: ok (peak $peak dB)"
