#!/usr/bin/env bash
# The real program under X, started in a folder on a full disk: F8 leaves nothing behind, the
# next shot keeps the number, and the game draws on while a shot fails. The disk is a small
# tmpfs, which only root can mount.
source "$(dirname "$0")/lib.sh"
# The status ctest reads as skipped.
SKIPPED=77
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a full disk is a tmpfs mounted for the test, which needs root"
  exit $SKIPPED
fi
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

mkdir "$full"
mount -t tmpfs -o size=64k vexilor-e2e "$full" || e2e_fail "cannot mount a tmpfs on $full"
ln -s "$E2E_WORK/vexilor.dat" "$full/vexilor.dat"
echo "earlier" >"$full/vexilor000.bmp"
# What the folder holds, by name, kind, size, link and contents (its own time changes when a
# temporary file comes and goes).
folder_holds() {
  (cd "$full" && find . -mindepth 1 -printf '%p %y %s %l\n' | LC_ALL=C sort && cat vexilor000.bmp)
}
before=$(folder_holds)

e2e_start_x
e2e_start_installed "$E2E_WORK/vexilor" "$full"
e2e_wait_title
e2e_skip_intro
e2e_start_play
# drawing_on WHAT: a failing shot must not hold the picture still (a slow one froze it for
# seconds): a few grabs in a row right after F8, the screen changes.
drawing_on() {
  local first=$E2E_WORK/after-f8.ppm grabs
  e2e_grab "$first"
  for grabs in 1 2 3 4 5; do
    e2e_grab "$E2E_WORK/later.ppm"
    cmp -s "$first" "$E2E_WORK/later.ppm" || return 0
  done
  e2e_fail "$1: the picture stood still over $grabs grabs"
}
e2e_key F8
drawing_on "the first F8"
e2e_function_key_gap
e2e_key F8
drawing_on "a second F8"
e2e_wait "the folder as it was before F8" e2e_same_output "$before" folder_holds
e2e_escape_to_title "F8"
e2e_quit_from_title "full disk"
echo "screenshot on a full disk: ok"
