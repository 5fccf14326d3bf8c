#!/usr/bin/env bash
# The real program with focus_pause = 1: the focus given to another window pauses play as F1
# does; giving it back does not resume, F1 does. Without the setting play goes on.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

OTHER_PID=
e2e_cleanup_other() {
  e2e_kill_own "$OTHER_PID"
  e2e_cleanup
}
trap e2e_cleanup_other EXIT

e2e_other_window_up() {
  E2E_SEEN="no window named other"
  xdotool search --onlyvisible --name '^other$' >/dev/null 2>&1
}

# e2e_focus_elsewhere: another client's window, up in a corner, takes the keyboard's focus.
e2e_focus_elsewhere() {
  if [ -z "$OTHER_PID" ]; then
    xlogo -geometry 60x60+700+0 -title other &
    OTHER_PID=$!
    e2e_wait "the other window" e2e_other_window_up
  fi
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^other$' | head -1)"
}

# e2e_focus_back: the focus given back to the game, and the other window closed again (with it
# up, the screen's grab comes in another depth and the colour checks would not read it).
e2e_focus_back() {
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name vexilor | head -1)"
  e2e_kill_own "$OTHER_PID"
  wait "$OTHER_PID" 2>/dev/null || true
  OTHER_PID=
}

# e2e_moving_for_a_second: the screen changes between grabs over a second.
e2e_moving_for_a_second() {
  local i
  e2e_look
  cp "$E2E_LOOK" "$E2E_WORK/first.ppm"
  for i in 1 2 3 4 5; do
    sleep 0.2
    e2e_look
    cmp -s "$E2E_LOOK" "$E2E_WORK/first.ppm" || return 0
  done
  return 1
}

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "focus_pause = 1"
e2e_launch
e2e_skip_intro
e2e_start_play "with focus_pause"
e2e_focus_elsewhere
e2e_wait_still "the focus taken away to pause play"
e2e_focus_back
e2e_wait_still "the game still paused with the focus back"
! e2e_moving_for_a_second || e2e_fail "the focus given back resumed play"
e2e_key F1
e2e_wait_moving "F1 to end the pause"
e2e_escape_to_title "with focus_pause"
e2e_quit_from_title "with focus_pause"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "unexpected output: $(cat "$E2E_WORK/stderr.txt")"

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0"
e2e_start_game
e2e_wait_title
e2e_skip_intro
e2e_start_play "without focus_pause"
e2e_focus_elsewhere
e2e_moving_for_a_second || e2e_fail "without focus_pause, play stood still when the focus went"
e2e_focus_back
e2e_escape_to_title "without focus_pause"
e2e_quit_from_title "without focus_pause"
echo "focus pause: ok"
