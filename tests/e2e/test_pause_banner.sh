#!/usr/bin/env bash
# The real program with pause_banner = 1: F1 writes PAUSA in a white-framed box over the
# frozen frame, and the box is gone as soon as F1 resumes.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# The box as the game places it on its 800x600 frame: 192x64, centred across, 24 pixels above
# the middle.
BOX_X=304
BOX_Y=244
BOX_W=192

# e2e_box_top_lit: how many pixels of the box's top edge are lit in the last grab.
e2e_box_top_lit() {
  e2e_lit "$E2E_LOOK" "$BOX_X" "$BOX_Y" "$BOX_W" 1
}

e2e_banner_shown() {
  local word
  e2e_look
  word=$(e2e_lit "$E2E_LOOK" $((BOX_X + 16)) $((BOX_Y + 16)) 160 32)
  E2E_SEEN="$(e2e_box_top_lit) of $BOX_W pixels of the box's top edge lit, $word in the word"
  [ "$(e2e_box_top_lit)" -eq "$BOX_W" ] && [ "$word" -gt 800 ] && [ "$word" -lt 4000 ]
}

e2e_banner_gone() {
  e2e_look
  E2E_SEEN="$(e2e_box_top_lit) of $BOX_W pixels of the box's top edge lit"
  [ "$(e2e_box_top_lit)" -lt $((BOX_W / 2)) ]
}

e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "pause_banner = 1"
e2e_launch
e2e_skip_intro
e2e_start_play "with the banner"
e2e_wait "no banner in play" e2e_banner_gone
e2e_function_key_gap
e2e_key F1
e2e_wait_still "F1 to pause"
e2e_wait "the banner over the paused game" e2e_banner_shown
[ -n "${E2E_KEEP:-}" ] && cp "$E2E_LOOK" "$E2E_WORK/paused.ppm"
e2e_key F1
e2e_wait_moving "F1 to end the pause"
e2e_wait "the banner gone once play goes on" e2e_banner_gone
e2e_escape_to_title "with the banner"
e2e_quit_from_title "with the banner"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "unexpected output: $(cat "$E2E_WORK/stderr.txt")"
echo "pause banner: ok"
