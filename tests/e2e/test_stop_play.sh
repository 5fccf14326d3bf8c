#!/usr/bin/env bash
# SIGINT, SIGTERM, SIGHUP and SIGQUIT during play, in the pause and with F8 held writing
# screenshots: the real program leaves the life and the title behind, shuts down and ends by
# that signal, never by an abort, never hanging.
# Started with SIGINT and SIGHUP ignored, as nohup or a script's background job start it, it
# keeps them ignored.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/stopping.sh"
stop_runs "$1" "$2" 10 play pause
stop_runs "$1" "$2" 3 shots

e2e_setup "$1"
e2e_start_x
(cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec env --ignore-signal=INT,HUP ./vexilor \
  >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_title
e2e_skip_intro
e2e_start_play
kill -s INT "$E2E_GAME_PID"
kill -s HUP "$E2E_GAME_PID"
# Nothing may come of them: the game is still in play once it has drawn on for a while.
e2e_wait_moving "the game to draw on after SIGINT and SIGHUP"
e2e_wait_moving "the game to draw on after SIGINT and SIGHUP"
e2e_playing || e2e_fail "the game left play on SIGINT or SIGHUP"
kill -s TERM "$E2E_GAME_PID"
stop_wait_exit
[ "$E2E_STATUS" -eq 143 ] || e2e_fail "SIGTERM after ignored ones ended it with $E2E_STATUS"
echo "stop in play: ok"
