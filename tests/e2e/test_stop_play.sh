#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP during play and in the pause: the real program leaves the life
# and the title behind, shuts down and ends by that signal, never by an abort, never hanging.
# Started with SIGINT and SIGHUP ignored, as nohup or a script's background job start it, it
# keeps them ignored.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/stopping.sh"
stop_runs "$1" 6 10 play pause

e2e_setup "$1"
e2e_start_x
(cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec env --ignore-signal=INT,HUP ./vexilor \
  >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_window
sleep 0.5
e2e_skip_intro
e2e_key space
sleep 0.5
kill -s INT "$E2E_GAME_PID"
kill -s HUP "$E2E_GAME_PID"
sleep 1
kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_fail "started with them ignored, SIGINT or SIGHUP ended it"
e2e_grab "$E2E_WORK/still.ppm"
[ "$(e2e_lit "$E2E_WORK/still.ppm" 0 560 800 40)" -gt 5000 ] || e2e_fail "the game left play on SIGINT or SIGHUP"
kill -s TERM "$E2E_GAME_PID"
stop_wait_exit 10
[ "$E2E_STATUS" -eq 143 ] || e2e_fail "SIGTERM after ignored ones ended it with $E2E_STATUS"
echo "stop in play: ok"
