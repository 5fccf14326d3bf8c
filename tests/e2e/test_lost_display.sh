#!/usr/bin/env bash
# The X server lost under the game, as when the session ends or the server is killed: in the
# title, in play, and in play while F8 writes screenshots, the server is ended (SIGTERM, then
# SIGKILL), and each time the game ends at once with status 1 and its own one line, with no
# core dump and no file left half-written.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
ulimit -c unlimited

# lose_display WHERE SIGNAL: ends the X server by SIGNAL with the game WHERE, and checks how
# the game ended.
lose_display() {
  local where=$1 signal=$2
  kill "-$signal" "$E2E_XVFB_PID"
  e2e_wait_exit
  wait "$E2E_XVFB_PID" 2>/dev/null || true
  E2E_XVFB_PID=
  [ "$E2E_STATUS" -eq 1 ] || e2e_fail "$where, X server ended by $signal: status $E2E_STATUS"
  [ "$(cat "$E2E_WORK/stderr.txt")" = \
    "vexilor: se perdio la conexion con la pantalla $DISPLAY; el juego termina" ] ||
    e2e_fail "$where, X server ended by $signal: said $(cat "$E2E_WORK/stderr.txt")"
  local left
  left=$(cd "$E2E_WORK" && ls -A | grep -v -x -E \
    'bin|home|vexilor|vexilor\.dat|patches\.dat|allegro\.cfg|display|xvfb\.log|messages\.txt|stdout\.txt|stderr\.txt|look\.ppm|vexilor[0-9]+\.bmp' || true)
  [ -z "$left" ] || e2e_fail "$where, X server ended by $signal: left behind: $left"
  for shot in "$E2E_WORK"/vexilor[0-9]*.bmp; do
    [ -e "$shot" ] || continue
    e2e_shot_whole "$shot" || e2e_fail "$where: a screenshot cut short: $E2E_SEEN"
    rm "$shot"
  done
}

# shot_written: a screenshot stands in the game's folder.
shot_written() {
  E2E_SEEN="no screenshot"
  compgen -G "$E2E_WORK/vexilor[0-9]*.bmp" >/dev/null
}

for signal in TERM KILL; do
  e2e_launch
  lose_display "the title" "$signal"

  e2e_launch
  e2e_skip_intro
  e2e_start_play
  lose_display "play" "$signal"

  e2e_launch
  e2e_skip_intro
  e2e_start_play
  xdotool keydown F8
  e2e_wait "F8 held to write a screenshot" shot_written
  lose_display "play with F8 held" "$signal"
done
echo "lost display: ok"
