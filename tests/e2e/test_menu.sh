#!/usr/bin/env bash
# The real program under X: the intro gives way to a key, Up and Down move the menu cursor,
# Space starts a game, ESC ends it back to the title, and F12 quits with 0.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_launch

e2e_skip_intro
e2e_wait "the menu to start on 1PLAYER" e2e_cursor_on 1
e2e_key Down
e2e_wait "Down to move the cursor" e2e_cursor_on 2
e2e_key Up
e2e_wait "Up to move the cursor back" e2e_cursor_on 1
e2e_key Escape
e2e_wait "the menu unchanged by Escape" e2e_cursor_on 1

e2e_key Down
e2e_wait "Down to move the cursor again" e2e_cursor_on 2
e2e_start_play

e2e_escape_to_title
e2e_quit_from_title
echo "menu: ok"
