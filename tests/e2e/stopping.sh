# shellcheck shell=bash
# Stopping the real program by a signal in each place a player can be: many short runs, a
# few at a time, each with its own X server and the build's sound set-up. Source it after
# lib.sh; the tests call stop_runs with the number of games to run at once, which the build
# gives them from the number of processors (ctest books two for each).

# stop_start_game: as e2e_start_game, but with the four stopping signals at their defaults
# whatever this script's shell gave its background jobs (it ignores SIGINT and SIGQUIT for
# them), and no core file from SIGQUIT's default action.
stop_start_game() {
  (cd "$E2E_WORK" && ulimit -c 0 && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH \
    exec env --default-signal=INT,TERM,HUP,QUIT ./vexilor \
    >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_GAME_PID=$!
}

# stop_random_sleep MAX_MS: a pause of up to MAX_MS, so that the signals land at every point
# of a frame.
stop_random_sleep() {
  sleep "0.$(printf '%03d' "$(shuf -i 0-"$1" -n 1)")"
}

# stop_reach PLACE: from a fresh start, brings the game to PLACE and checks that it is there.
stop_reach() {
  local shot=$E2E_WORK/place.ppm
  case $1 in
    intro)
      stop_random_sleep 600
      e2e_grab "$shot"
      [ "$(e2e_pixel "$shot" 5 5)" = "0 0 255" ] || e2e_fail "intro: not on the blue intro"
      ;;
    menu)
      e2e_skip_intro
      stop_random_sleep 300
      ;;
    attract)
      e2e_skip_intro
      # The attract screen comes after 7.5 s of a menu left alone.
      e2e_wait "attract: the attract screen" e2e_attract_shown
      stop_random_sleep 300
      ;;
    play | pause | shots)
      e2e_skip_intro
      e2e_start_play "$1"
      stop_random_sleep 900
      if [ "$1" = pause ]; then
        e2e_key F1
        e2e_wait_still "pause: F1 to pause the game"
      fi
      if [ "$1" = shots ]; then
        # F8 held writes a screenshot every half second: the signal lands in one.
        xdotool keydown F8
        e2e_wait "shots: the first screenshot" e2e_shot_whole "$E2E_WORK/vexilor000.bmp"
        stop_random_sleep 500
      fi
      ;;
    *) e2e_fail "no place called $1" ;;
  esac
}

# stop_wait_exit: as e2e_wait_exit, but a game still running at the deadline is hung: it is
# killed outright, since it may no longer answer the clean-up's SIGTERM.
stop_wait_exit() {
  local deadline=$((SECONDS + E2E_DEADLINE))
  while kill -0 "$E2E_GAME_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.08
  done
  if kill -0 "$E2E_GAME_PID" 2>/dev/null; then
    kill -s KILL "$E2E_GAME_PID"
    e2e_fail "the game hung for $E2E_DEADLINE s: $(cat "$E2E_WORK/stderr.txt")"
  fi
  e2e_reap
}

# stop_once BUILD PLACE SIGNAL: one start, brought to PLACE, sent SIGNAL; the game must end
# within a few seconds, killed by that same signal after its own clean-up, say nothing and
# leave no screenshot unfinished.
stop_once() {
  e2e_setup "$1"
  e2e_record_sound "$1" /dev/null
  e2e_start_x
  stop_start_game
  e2e_wait_title
  stop_reach "$2"
  kill -s "$3" "$E2E_GAME_PID"
  stop_wait_exit
  local expected=$((128 + $(kill -l "$3")))
  [ "$E2E_STATUS" -eq "$expected" ] ||
    e2e_fail "$2, SIG$3: ended with $E2E_STATUS, not $expected: $(cat "$E2E_WORK/stderr.txt")"
  ! grep -qi "signal" "$E2E_WORK/stdout.txt" "$E2E_WORK/stderr.txt" ||
    e2e_fail "$2, SIG$3: the library shut down by itself: $(cat "$E2E_WORK/stderr.txt")"
  [ ! -s "$E2E_MESSAGES" ] || e2e_fail "$2, SIG$3: a message was shown: $(cat "$E2E_MESSAGES")"
  ! compgen -G "$E2E_WORK/.vexilor-shot-*" >/dev/null ||
    e2e_fail "$2, SIG$3: an unfinished screenshot was left: $(ls -a "$E2E_WORK")"
  echo "stopped: ok"
}

# stop_runs BUILD PARALLEL RUNS PLACE...: each place with each of the four stopping signals,
# RUNS times, PARALLEL runs at a time (the games the build gave the test); fails naming every
# run that did not end well.
stop_runs() {
  local build=$1 parallel=$2 runs=$3
  shift 3
  local logs running=0 i place signal
  logs=$(mktemp -d /tmp/vexilor-stop.XXXXXX)
  for i in $(seq "$runs"); do
    for place in "$@"; do
      for signal in INT TERM HUP QUIT; do
        (stop_once "$build" "$place" "$signal") >"$logs/$place-$signal-$i.log" 2>&1 &
        running=$((running + 1))
        if [ "$running" -ge "$parallel" ]; then
          wait -n || true
          running=$((running - 1))
        fi
      done
    done
  done
  wait || true
  local failures
  failures=$(grep -L "^stopped: ok" "$logs"/*.log || true)
  if [ -n "$failures" ]; then
    for log in $failures; do
      echo "$(basename "$log" .log): $(grep -h "^FAIL" "$log" || tail -n 1 "$log")" >&2
    done
    rm -rf "$logs"
    e2e_fail "$(echo "$failures" | wc -l) of $(($# * 4 * runs)) stops went wrong"
  fi
  rm -rf "$logs"
  echo "$(($# * 4 * runs)) stops, each by its own signal, none aborted or hung"
}
