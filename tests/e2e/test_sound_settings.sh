#!/usr/bin/env bash
# Absurd sound settings in allegro.cfg, on the build's own sound set-up and a sound device that
# takes everything: each is named on standard error and replaced by its default for the run,
# and the game plays with sound, stays small, and quits with 0, with the file left as written.
# A fragment too short for the mixer is said and the sound keeps its pace. A [vexilor] button
# that is not a number of its range is said too.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_setup "$build"
printf 'pcm.!default { type null }\n' >"$E2E_WORK/home/.asoundrc"
e2e_start_x

# The most the game may hold while it plays; the broken settings took gigabytes.
most_kb=$((300 * 1024))

# setting KEY VALUE USED [FRAGSIZE]: the build's set-up with KEY set to VALUE (and
# alsa_fragsize to FRAGSIZE) plays, and the limits USED are said.
setting() {
  local key=$1 value=$2 used=$3 lines kb
  mapfile -t lines < <(grep -v -e "^$key *=" ${4:+-e "^alsa_fragsize *="} "$build/allegro.cfg")
  e2e_write_config "${lines[@]}" "$key = $value" ${4:+"alsa_fragsize = $4"}
  cp "$E2E_WORK/allegro.cfg" "$E2E_WORK/written.cfg"
  : >"$E2E_MESSAGES"
  e2e_start_game
  e2e_wait_title
  e2e_skip_intro
  e2e_start_play "$key = $value"
  # Some seconds of play with sound, in which the broken settings had grown the game.
  sleep 3
  kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "$key = $value: the game ended in play"
  kb=$(ps -o rss= -p "$E2E_GAME_PID")
  [ "$kb" -lt "$most_kb" ] || e2e_fail "$key = $value: the game holds $kb KB"
  e2e_escape_to_title "$key = $value"
  e2e_quit_from_title "$key = $value"
  grep -qxF "vexilor: allegro.cfg: [sound] $key = $value no es valido ($used" \
    <(sed 's/); se usa .*//' "$E2E_WORK/stderr.txt") ||
    e2e_fail "$key = $value: not said on standard error: $(cat "$E2E_WORK/stderr.txt")"
  cmp -s "$E2E_WORK/allegro.cfg" "$E2E_WORK/written.cfg" || e2e_fail "$key = $value: allegro.cfg changed"
}

setting sound_freq 1 "de 8000 a 192000"
setting alsa_fragsize 1000000000 "de 441 a 4410"
setting alsa_fragsize -1 "de 441 a 4410"
setting alsa_numfrags 1024 "de 1 a 8"
# With the fragment size left to the driver, no fragments divide by zero.
setting alsa_numfrags 0 "de 1 a 8" 0
# Allegro's count of voices overflows and install_sound crashed.
setting digi_voices 2147483647 "de 1 a 64"
setting midi_voices seven "de 1 a 64"
# Mono corrupted the mixer's memory within seconds on a busy machine.
setting sound_stereo 0 "solo vale 1"

# A fragment shorter than the mixer's 10 ms updates starved the sound (16 frames recorded
# 6,400 bytes a second): it is said, and the title's first seconds are recorded as they
# pass, 176,400 bytes a second.
e2e_record_sound "$build" "$E2E_WORK/recording.raw"
mapfile -t lines < <(grep -v -e "^alsa_fragsize *=" "$build/allegro.cfg")
e2e_write_config "${lines[@]}" "alsa_fragsize = 16"
e2e_start_game
e2e_wait_title
e2e_wait "the fragment of 16 frames to be said" e2e_in_file \
  '^vexilor: allegro.cfg: \[sound\] alsa_fragsize = 16 no es valido \(de 441 a 4410\); se usa 441$' \
  "$E2E_WORK/stderr.txt"
# recorded_seconds N: the recording holds N seconds of sound.
recorded_seconds() {
  local size
  size=$(stat -c %s "$E2E_WORK/recording.raw" 2>/dev/null || echo 0)
  E2E_SEEN="$size bytes recorded"
  [ "$size" -ge $(($1 * 176400)) ]
}
e2e_wait "four seconds of sound recorded" recorded_seconds 4
e2e_quit_from_title "alsa_fragsize = 16"

# A button that is not a number is said, and the game plays on.
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "button_pause = seven"
e2e_start_game
e2e_wait_title
e2e_wait "the button setting that is not a number to be said" e2e_in_file \
  '^vexilor: allegro.cfg: \[vexilor\] button_pause = seven no es valido \(de -1 a 31\); se usa 7$' \
  "$E2E_WORK/stderr.txt"
e2e_quit_from_title "button_pause = seven"
echo "sound settings: ok"
