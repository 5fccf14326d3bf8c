#!/usr/bin/env bash
# The real program under X: the intro gives way to a key, Up and Down move the menu cursor,
# Space starts a game, ESC ends it back to the title, and F12 quits with 0.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_launch

e2e_grab "$E2E_WORK/intro.ppm"
[ "$(e2e_pixel "$E2E_WORK/intro.ppm" 5 5)" = "0 0 255" ] || e2e_fail "the intro is not on blue"

e2e_skip_intro
[ "$(e2e_cursor_line)" = 1 ] || e2e_fail "the menu does not start on 1PLAYER"
e2e_key Down
[ "$(e2e_cursor_line)" = 2 ] || e2e_fail "Down did not move the cursor"
e2e_key Up
[ "$(e2e_cursor_line)" = 1 ] || e2e_fail "Up did not move the cursor back"
e2e_key Escape
[ "$(e2e_cursor_line)" = 1 ] || e2e_fail "Escape changed the menu"

e2e_key Down space
sleep 1
kill -0 "$E2E_GAME_PID" || e2e_fail "the game ended on Space"
e2e_grab "$E2E_WORK/play.ppm"
# Play shows the HUD panel across the bottom, where the menu has only a line of text.
[ "$(e2e_lit "$E2E_WORK/play.ppm" 0 560 800 40)" -gt 5000 ] || e2e_fail "Space did not start a game"

e2e_escape_to_title
e2e_quit_from_title
echo "menu: ok"
