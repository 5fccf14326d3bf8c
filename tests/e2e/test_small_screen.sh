#!/usr/bin/env bash
# An X screen smaller than the game's 800x600 crops it: the real program says so in one line on
# standard error, in a window and full screen, and plays on; on a screen of its size it says
# nothing of the kind.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
line="vexilor: la pantalla es de 640x480, menor que los 800x600 del juego; se vera cortada"

# on_small_screen OPTION: the game started with OPTION on a 640x480 screen says the line once
# and goes on; F12 still quits it with 0.
on_small_screen() {
  E2E_XVFB_ARGS="-screen 0 640x480x24" e2e_start_x
  e2e_start_game "$1"
  e2e_wait "$1: the small screen to be said" e2e_in_file "^$line\$" "$E2E_WORK/stderr.txt"
  [ "$(grep -c . "$E2E_WORK/stderr.txt")" -eq 1 ] ||
    e2e_fail "$1: not one line on standard error: $(cat "$E2E_WORK/stderr.txt")"
  e2e_key a
  e2e_key F12
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$1: F12 ended with $E2E_STATUS"
  e2e_kill_own "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null || true
}
on_small_screen --window
on_small_screen --fullscreen

e2e_start_x
e2e_start_game --window
e2e_wait_title
e2e_quit_from_title "800x600"
! grep -q "menor que" "$E2E_WORK/stderr.txt" ||
  e2e_fail "an 800x600 screen was called small: $(cat "$E2E_WORK/stderr.txt")"
echo "small screen: ok"
