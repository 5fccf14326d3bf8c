#!/usr/bin/env bash
# The real program stopped with SIGSTOP for 40 s one second into a life, then continued with
# SIGCONT, goes on from where it stood: the first wave comes as it would have, and the terrain,
# which the timetable brings at 38 s, is nowhere on the screen.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_launch

e2e_skip_intro
e2e_start_play

# wave_without_terrain: the first wave is on the screen; fails the test if the ceiling, the
# top of the terrain, shows first.
wave_without_terrain() {
  local ceiling wave
  e2e_look
  ceiling=$(e2e_lit "$E2E_LOOK" 0 0 800 20)
  wave=$(e2e_lit "$E2E_LOOK" 0 20 800 530)
  [ "$ceiling" -lt 200 ] ||
    e2e_fail "$ceiling pixels lit at the top $((SECONDS - continued)) s after SIGCONT, the pixel at (5, 5) $(e2e_pixel "$E2E_LOOK" 5 5): the terrain, so the stage jumped ahead"
  E2E_SEEN="$wave pixels lit over the stars' field"
  [ "$wave" -gt 800 ]
}

# The stop comes a second into the life, before the first wave.
sleep 1
kill -STOP "$E2E_GAME_PID"
sleep 40
kill -CONT "$E2E_GAME_PID"
continued=$SECONDS
e2e_wait_moving "the game to go on after SIGCONT"
e2e_wait "the first wave after SIGCONT" wave_without_terrain
echo "stall: the first wave came $((SECONDS - continued)) s after SIGCONT, with no terrain"
e2e_escape_to_title
e2e_quit_from_title
echo "stall: ok"
