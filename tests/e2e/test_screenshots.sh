#!/usr/bin/env bash
# The real program under X: F8 keeps what the folder already holds (an earlier session's
# vexilor000.bmp, a link named vexilor001.bmp) and writes vexilor002.bmp; on a full disk it
# leaves nothing behind and the game goes on.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
full=$E2E_WORK/full
# The game must be gone before the disk can be unmounted, and the disk before the folder goes.
unmount_and_clean_up() {
  if [ -n "${E2E_GAME_PID:-}" ]; then
    kill "$E2E_GAME_PID" 2>/dev/null || true
    wait "$E2E_GAME_PID" 2>/dev/null || true
    E2E_GAME_PID=
  fi
  if mountpoint -q "$full"; then
    umount "$full" || true
  fi
  e2e_cleanup
}
trap unmount_and_clean_up EXIT

mkdir "$E2E_WORK/outside"
echo "the player's own" >"$E2E_WORK/outside/keep.txt"
echo "an earlier session's shot" >"$E2E_WORK/vexilor000.bmp"
ln -s "$E2E_WORK/outside/keep.txt" "$E2E_WORK/vexilor001.bmp"
before=$(e2e_tree_listing "$E2E_WORK/outside"; cat "$E2E_WORK/vexilor000.bmp")

e2e_launch
e2e_skip_intro
e2e_key space
sleep 1
e2e_key F8
sleep 0.5
[ "$(e2e_tree_listing "$E2E_WORK/outside"; cat "$E2E_WORK/vexilor000.bmp")" = "$before" ] ||
  e2e_fail "F8 wrote over what was there"
[ -L "$E2E_WORK/vexilor001.bmp" ] || e2e_fail "F8 replaced the link"
shot=$E2E_WORK/vexilor002.bmp
[ -f "$shot" ] || e2e_fail "F8 wrote no vexilor002.bmp"
[ "$(e2e_bmp_word "$shot" 18 4)x$(e2e_bmp_word "$shot" 22 4)" = 800x600 ] ||
  e2e_fail "vexilor002.bmp is not an 800x600 BMP"
[ "$(stat -c %s "$shot")" -eq "$(e2e_bmp_word "$shot" 2 4)" ] || e2e_fail "vexilor002.bmp is cut short"
[ -z "$(find "$E2E_WORK" -maxdepth 1 -name '.vexilor-shot-*')" ] || e2e_fail "a temporary file was left"
e2e_escape_to_title "F8"
e2e_quit_from_title "shots kept"

mkdir "$full"
if ! mount -t tmpfs -o size=64k vexilor-e2e "$full" 2>/dev/null; then
  echo "screenshots: ok (full disk skipped: cannot mount a tmpfs here; run as root)"
  exit 0
fi
ln -s "$E2E_WORK/vexilor.dat" "$full/vexilor.dat"
echo "earlier" >"$full/vexilor000.bmp"
# What the folder holds, by name, kind, size, link and contents (its own time changes when a
# temporary file comes and goes).
folder_holds() {
  (cd "$full" && find . -mindepth 1 -printf '%p %y %s %l\n' | LC_ALL=C sort && cat vexilor000.bmp)
}
before=$(folder_holds)
e2e_start_installed "$E2E_WORK/vexilor" "$full"
e2e_wait_window
sleep 0.5
e2e_skip_intro
e2e_key space
sleep 1
e2e_key F8
sleep 0.6
e2e_key F8
sleep 0.5
[ "$(folder_holds)" = "$before" ] ||
  e2e_fail "a screenshot on a full disk left something: $(ls -la "$full")"
kill -0 "$E2E_GAME_PID" || e2e_fail "the game ended on a full disk"
e2e_escape_to_title "F8"
e2e_quit_from_title "full disk"
echo "screenshots: ok"
