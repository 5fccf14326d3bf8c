#!/usr/bin/env bash
# The demo in the real program: --demo plays the whole stage, and on screen come the halt's
# rocks, then the boss, then the boss's fall while the game goes on, the score rising with it;
# the replay ends by itself as it was recorded, with status 0 and nothing said.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_setup "$build"
cp "$build/vexilor-demo.replay" "$E2E_WORK/"
# The demo takes two and a half minutes at the pace it was played.
E2E_DEADLINE=${E2E_DEMO_DEADLINE:-400}

# The boss gone, its explosion over, with play going on (the HUD still lit).
boss_fallen() {
  local red
  e2e_look
  red=$(e2e_boss_red "$E2E_LOOK")
  E2E_SEEN="$red red pixels on the right"
  [ "$red" -lt 50 ] && e2e_playing
}

# The score's digits in the HUD.
score_digits() {
  pnmcut -left 240 -top 584 -width 64 -height 10 "$1" | pnmtoplainpnm | md5sum
}

e2e_start_x
e2e_start_game --window --demo
e2e_wait_window
e2e_wait "the demo under way" e2e_playing
e2e_wait "the halt's rocks" e2e_rocks_flying
cp "$E2E_LOOK" "$E2E_WORK/rocks.ppm"
e2e_wait "the boss" e2e_boss_in
cp "$E2E_LOOK" "$E2E_WORK/boss.ppm"
e2e_wait "the boss's fall" boss_fallen
cp "$E2E_LOOK" "$E2E_WORK/fallen.ppm"
[ "$(score_digits "$E2E_WORK/boss.ppm")" != "$(score_digits "$E2E_WORK/fallen.ppm")" ] ||
  e2e_fail "the score did not change with the boss's fall"
e2e_wait_exit
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the demo ended with $E2E_STATUS: $(cat "$E2E_WORK/stderr.txt")"
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "the demo said: $(cat "$E2E_WORK/stderr.txt")"
echo "demo: ok"
