#!/usr/bin/env bash
# The real program under X: F8 keeps what the folder already holds (an earlier session's
# vexilor000.bmp, a link named vexilor001.bmp) and writes vexilor002.bmp whole, leaving no
# temporary file; under a file size limit too small for a shot (ulimit -f), F8 leaves nothing
# and the game plays on.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

mkdir "$E2E_WORK/outside"
echo "the player's own" >"$E2E_WORK/outside/keep.txt"
echo "an earlier session's shot" >"$E2E_WORK/vexilor000.bmp"
ln -s "$E2E_WORK/outside/keep.txt" "$E2E_WORK/vexilor001.bmp"
before=$(e2e_tree_listing "$E2E_WORK/outside"; cat "$E2E_WORK/vexilor000.bmp")

e2e_launch
e2e_skip_intro
e2e_start_play
shot=$E2E_WORK/vexilor002.bmp
e2e_screenshot "$shot"
[ "$(e2e_tree_listing "$E2E_WORK/outside"; cat "$E2E_WORK/vexilor000.bmp")" = "$before" ] ||
  e2e_fail "F8 wrote over what was there"
[ -L "$E2E_WORK/vexilor001.bmp" ] || e2e_fail "F8 replaced the link"
[ "$(e2e_bmp_word "$shot" 18 4)x$(e2e_bmp_word "$shot" 22 4)" = 800x600 ] ||
  e2e_fail "vexilor002.bmp is not an 800x600 BMP"
[ -z "$(find "$E2E_WORK" -maxdepth 1 -name '.vexilor-shot-*')" ] || e2e_fail "a temporary file was left"
e2e_escape_to_title "F8"
e2e_quit_from_title "shots kept"

(cd "$E2E_WORK" && ulimit -S -f 100 && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec ./vexilor \
  >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_title
e2e_skip_intro
e2e_start_play "a size limit"
e2e_key F8
e2e_wait_moving "the game to play on after F8 over the size limit"
[ ! -e "$E2E_WORK/vexilor003.bmp" ] || e2e_fail "F8 over the size limit wrote vexilor003.bmp"
[ -z "$(find "$E2E_WORK" -maxdepth 1 -name '.vexilor-shot-*')" ] ||
  e2e_fail "F8 over the size limit left a temporary file"
e2e_escape_to_title "a size limit"
e2e_quit_from_title "a size limit"
echo "screenshots: ok"
