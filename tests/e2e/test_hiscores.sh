#!/usr/bin/env bash
# The kept hi-score table in the real program: a whole game lost ship by ship, the game-over
# screen, initials typed into the table, and the program started again showing the table's
# best as the HUD's record.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0" "[vexilor]" "hiscores = 1"
# The player's folder from HOME, as for a player who sets no XDG_DATA_HOME.
unset XDG_DATA_HOME
table=$E2E_WORK/home/.local/share/vexilor/hiscores.txt
# Keys are held down for seconds: without repeats a held key types nothing on the game-over
# screen.
E2E_XVFB_ARGS="-ardelay 600000"
e2e_launch
e2e_skip_intro
e2e_start_play
e2e_look
cp "$E2E_LOOK" "$E2E_WORK/first-game.ppm"

# A HUD field of row 585 (x, width), as plain pixels.
field() {
  pnmcut -left "$2" -top 585 -width "$3" -height 8 "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' ' '
}

# The game-over screen: its gold heading lit under the logo, no HUD panel at the bottom.
game_over_shown() {
  e2e_look
  local heading hud
  heading=$(e2e_lit "$E2E_LOOK" 0 160 800 30)
  hud=$(e2e_lit "$E2E_LOOK" 0 560 800 40)
  E2E_SEEN="$heading pixels lit in the heading's place, $hud in the HUD's"
  [ "$heading" -gt 2000 ] && [ "$hud" -lt 1000 ]
}
life_over() {
  e2e_look
  E2E_SEEN="the same spare-ship count"
  game_over_shown && return 0
  [ "$(field "$E2E_LOOK" 100 8)" != "$spare" ]
}
scored_or_over() {
  life_over && return 0
  E2E_SEEN="the same score"
  [ "$(field "$E2E_LOOK" 240 64)" != "$score" ]
}

# Each life: down to the first wave's height firing until it scores, then ramming it.
over=no
for life in 1 2 3 4; do
  e2e_look
  spare=$(field "$E2E_LOOK" 100 8)
  score=$(field "$E2E_LOOK" 240 64)
  xdotool keydown space keydown Down
  sleep 1.2
  xdotool keyup Down
  e2e_wait "life $life: a hit on the wave" scored_or_over
  if ! life_over; then
    xdotool keydown Right
    e2e_wait "life $life: the ship lost, ramming the wave" life_over
  fi
  xdotool keyup Right keyup space
  if game_over_shown; then
    over=yes
    break
  fi
done
[ "$over" = yes ] || e2e_fail "no game-over screen after the ships were lost"
[ "$life" = 3 ] || e2e_fail "the game-over screen came after $life lives, not 3"
cp "$E2E_LOOK" "$E2E_WORK/game-over.ppm"

[ ! -e "$table" ] || e2e_fail "the table was written before the initials were taken"
e2e_key r o
# The third letter chosen with the arrows and taken with fire: A, up twice, C.
e2e_key Up Up space
e2e_wait "the table kept with the initials" e2e_in_file '^[1-9][0-9]* ROC$' "$table"
kept=$(sed -n 2p "$table")
[ "$(wc -l <"$table")" = 2 ] || e2e_fail "the table holds more than the one game: $(cat "$table")"
e2e_look
cp "$E2E_LOOK" "$E2E_WORK/table.ppm"
e2e_key a
e2e_wait "the title after a key on the game-over screen" e2e_title_shown
e2e_quit_from_title "the first run"

# Started again: the first game's record is the table's best, not 0.
e2e_start_game
e2e_wait_title
e2e_skip_intro
e2e_start_play "the second run"
e2e_look
cp "$E2E_LOOK" "$E2E_WORK/second-run.ppm"
first=$E2E_WORK/first-game.ppm
second=$E2E_WORK/second-run.ppm
[ "$(field "$first" 240 64)" = "$(field "$first" 540 64)" ] ||
  e2e_fail "the first run began with a record"
[ "$(field "$second" 240 64)" = "$(field "$first" 240 64)" ] ||
  e2e_fail "the second run began with a score"
[ "$(field "$second" 540 64)" != "$(field "$first" 540 64)" ] ||
  e2e_fail "the second run's record is not the table's ($kept)"
e2e_key Escape
e2e_wait "the game-over screen after ESC ends a game" game_over_shown
[ "$(wc -l <"$table")" = 2 ] || e2e_fail "a game of no points entered the table"
e2e_key a
e2e_wait "the title after the game-over screen" e2e_title_shown
e2e_quit_from_title "the second run"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "unexpected output: $(cat "$E2E_WORK/stderr.txt")"
echo "hiscores: ok"
