#!/usr/bin/env bash
# The real program stopped with SIGSTOP for 40 s one second into a life, then continued with
# SIGCONT, goes on from where it stood: the first wave comes as it would have, and the terrain,
# which the timetable brings at 38 s, is nowhere on the screen.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_launch

# The intro's blue is lit where the menu's cursor and the HUD stand: the menu and play are told
# from it, and from the attract screen, before the stop.
menu_up() {
  e2e_look
  E2E_SEEN="the pixel at (5, 5) $(e2e_pixel "$E2E_LOOK" 5 5), the cursor at line $(e2e_cursor_in "$E2E_LOOK")"
  [ "$(e2e_pixel "$E2E_LOOK" 5 5)" != "0 0 255" ] && [ "$(e2e_cursor_in "$E2E_LOOK")" != 0 ]
}
in_play() {
  local hud top
  e2e_look
  hud=$(e2e_lit "$E2E_LOOK" 0 560 800 40)
  top=$(e2e_lit "$E2E_LOOK" 0 0 800 20)
  E2E_SEEN="$hud pixels lit in the HUD's place, $top at the top"
  [ "$hud" -gt 5000 ] && [ "$top" -lt 200 ]
}
e2e_key a
e2e_wait "the menu" menu_up
e2e_key space
e2e_wait "play after Space" in_play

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
