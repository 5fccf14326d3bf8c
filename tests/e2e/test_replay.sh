#!/usr/bin/env bash
# The real program records a game with --record (F8 and a pause in it) and plays it back with
# --replay to the same end, writing the same screenshots byte for byte; the headless driver
# replays the real recording to the same score, and the real program replays one the headless
# driver made; the viewer's F1 pauses a replay without changing it; a stopping signal and a lost
# display still leave a whole recording; a missing, cut, damaged or foreign file is one line and status 2.
source "$(dirname "$0")/lib.sh"
build=$1
headless=$build/vexilor-replay-headless
e2e_setup "$build"
e2e_start_x

# replay_in FOLDER FILE [COMMAND...]: the program in FOLDER replays FILE; COMMAND runs once the
# replay is seen under way. Sets E2E_STATUS.
replay_in() {
  local folder=$1 file=$2
  shift 2
  mkdir -p "$folder"
  cp "$E2E_WORK/vexilor" "$E2E_WORK/vexilor.dat" "$E2E_WORK/allegro.cfg" "$folder/"
  (cd "$folder" && HOME=$E2E_WORK/home exec ./vexilor --replay "$file" \
    >"$folder/stdout.txt" 2>"$folder/stderr.txt") &
  E2E_GAME_PID=$!
  e2e_wait_window
  e2e_wait "$file: the replay under way" e2e_playing
  "$@"
  e2e_wait_exit
}

# shot_taken FILE: FILE is written whole; if not, F8 once more (a ship lost meanwhile starts a
# life, whose first half second takes no function key).
shot_taken() {
  e2e_shot_whole "$1" && return 0
  if [ ! -e "$1" ]; then
    e2e_function_key_gap
    e2e_key F8
  fi
  return 1
}

# recorded_score FILE: the score the first life of a replay file ended with.
recorded_score() {
  awk '/^(lost|stopped) / { print $5; exit }' "$1"
}

# --- A game recorded in the real program.
e2e_start_game --record "$E2E_WORK/game.replay"
e2e_wait_title
e2e_skip_intro
e2e_start_play "recording"
xdotool keydown space
e2e_key Up Up Right
e2e_wait "F8 to write vexilor000.bmp" shot_taken "$E2E_WORK/vexilor000.bmp"
e2e_function_key_gap
e2e_key F1
e2e_wait_still "F1 to pause the recorded game"
e2e_key F1
e2e_wait_moving "F1 to end the pause"
e2e_key Down Down
e2e_wait "F8 to write vexilor001.bmp" shot_taken "$E2E_WORK/vexilor001.bmp"
xdotool keyup space
e2e_escape_to_title "recording"
e2e_quit_from_title "recording"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "recording said: $(cat "$E2E_WORK/stderr.txt")"
head -n 1 "$E2E_WORK/game.replay" | grep -qx 'vexilor-replay 1' ||
  e2e_fail "no replay was written: $(ls "$E2E_WORK")"
ls -A "$E2E_WORK" | grep -q '^\.game\.replay\.' && e2e_fail "a temporary file was left: $(ls -A "$E2E_WORK")"
grep -q '!' "$E2E_WORK/game.replay" || e2e_fail "the pause is not in the recording"
score=$(recorded_score "$E2E_WORK/game.replay")

# The headless driver plays the real recording to the same end.
out=$("$headless" "$E2E_WORK/vexilor.dat" --play "$E2E_WORK/game.replay") ||
  e2e_fail "the headless replay did not end as recorded: $out"
[[ $out == "lives 1 score $score "*" diverged 0" ]] || e2e_fail "headless replay: $out (recorded score $score)"

# The real program plays it back: the same screenshots, byte for byte, and the same end.
replay_in "$E2E_WORK/again" "$E2E_WORK/game.replay"
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the replay ended with $E2E_STATUS: $(cat "$E2E_WORK/again/stderr.txt")"
[ ! -s "$E2E_WORK/again/stderr.txt" ] || e2e_fail "the replay said: $(cat "$E2E_WORK/again/stderr.txt")"
for shot in vexilor000.bmp vexilor001.bmp; do
  cmp -s "$E2E_WORK/$shot" "$E2E_WORK/again/$shot" ||
    e2e_fail "the replay's $shot is not the recorded one ($(ls "$E2E_WORK/again"))"
done

# The viewer's pause and screenshot change nothing in the replayed game.
viewer_keys() {
  e2e_function_key_gap
  e2e_key F1
  e2e_wait_still "F1 to pause the replay"
  e2e_key F1
  e2e_wait_moving "F1 to go on with the replay"
  e2e_key F8
}
replay_in "$E2E_WORK/viewer" "$E2E_WORK/game.replay" viewer_keys
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the paused replay ended with $E2E_STATUS: $(cat "$E2E_WORK/viewer/stderr.txt")"
[ "$(ls "$E2E_WORK/viewer" | grep -c '^vexilor00[0-9].bmp$')" -eq 3 ] ||
  e2e_fail "the viewer's F8 and the two recorded ones did not write three screenshots: $(ls "$E2E_WORK/viewer")"

# Esc leaves a replay at once, with 0.
replay_in "$E2E_WORK/left" "$E2E_WORK/game.replay" e2e_key Escape
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "Esc in a replay ended it with $E2E_STATUS"

# A game the headless driver recorded plays in the real program to the same end.
"$headless" "$E2E_WORK/vexilor.dat" --record "$E2E_WORK/headless.replay" >/dev/null ||
  e2e_fail "the headless driver recorded nothing"
replay_in "$E2E_WORK/from-headless" "$E2E_WORK/headless.replay"
[ "$E2E_STATUS" -eq 0 ] ||
  e2e_fail "the headless game replayed with $E2E_STATUS: $(cat "$E2E_WORK/from-headless/stderr.txt")"

# cut_short NAME STATUS COMMAND: a game recorded into NAME.replay is ended in play by COMMAND,
# with STATUS; the recording is whole all the same, its last life stopped, and replays to the
# frame the game ended in.
cut_short() {
  local name=$1 status=$2 end=$3 file=$E2E_WORK/$1.replay
  e2e_start_game --record "$file"
  e2e_wait_title
  e2e_skip_intro
  e2e_start_play "recording to be $name"
  e2e_key Up Right
  "$end"
  e2e_wait_exit
  [ "$E2E_STATUS" -eq "$status" ] || e2e_fail "$name: the recorded game ended with $E2E_STATUS"
  grep -q '^stopped ' "$file" || e2e_fail "$name: no whole recording"
  ls -A "$E2E_WORK" | grep -q "^\.$name\.replay\." && e2e_fail "$name: a temporary file was left: $(ls -A "$E2E_WORK")"
  out=$("$headless" "$E2E_WORK/vexilor.dat" --play "$file") || e2e_fail "$name: the recording did not replay: $out"
}
stop_the_game() { kill -TERM "$E2E_GAME_PID"; }
lose_the_display() { kill -KILL "$E2E_XVFB_PID"; }
cut_short stopped 143 stop_the_game
# The X server goes last: nothing after it needs a display.
cut_short lost 1 lose_the_display

# Bad files: one line naming the file and what is wrong, status 2, nothing played.
refused() {
  local file=$1 why=$2 status
  status=0
  (cd "$E2E_WORK" && ./vexilor --replay "$file" >"$E2E_WORK/out.txt" 2>"$E2E_WORK/err.txt") || status=$?
  [ "$status" -eq 2 ] || e2e_fail "--replay $file: status $status, not 2"
  [ "$(cat "$E2E_WORK/err.txt")" = "vexilor: $file: $why" ] ||
    e2e_fail "--replay $file said: $(cat "$E2E_WORK/err.txt"), not: $why"
}
refused none.replay "no existe"
head -c 300 "$E2E_WORK/game.replay" >"$E2E_WORK/cut.replay"
refused cut.replay "esta cortada"
sed '3s/./0/' "$E2E_WORK/game.replay" >"$E2E_WORK/damaged.replay"
cmp -s "$E2E_WORK/damaged.replay" "$E2E_WORK/game.replay" && sed -i '3s/./1/' "$E2E_WORK/damaged.replay"
refused damaged.replay "esta danada: su comprobacion no cuadra"
refused vexilor.dat "no es una repeticion de vexilor"
echo "replay: ok"
