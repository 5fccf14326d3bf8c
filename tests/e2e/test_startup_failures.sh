#!/usr/bin/env bash
# Start-up failures of the real program: no display, no datafile, a datafile that is not
# the game's, a datafile cut short. Each ends with 1; only a datafile that is not the game's
# is told apart by its message.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# No display: the graphics message (printed, as there is no X to show it on), then 1.
e2e_start_game
e2e_wait_exit 20
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "no display: status $E2E_STATUS"
grep -q "Error al inicializar el modo grafico (800x600x8 Fullscreen)" \
  "$E2E_WORK/stdout.txt" "$E2E_MESSAGES" || e2e_fail "no display: no graphics message"

e2e_start_x

# A missing datafile ends silently.
mv "$E2E_WORK/vexilor.dat" "$E2E_WORK/real.dat"
: >"$E2E_MESSAGES"
e2e_start_game
e2e_wait_exit 20
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "missing datafile: status $E2E_STATUS"
[ ! -s "$E2E_MESSAGES" ] && [ ! -s "$E2E_WORK/stdout.txt" ] ||
  e2e_fail "missing datafile: a message was shown"

# A datafile cut short is as unreadable as a missing one: no crash, no message.
head -c $(($(stat -c %s "$E2E_WORK/real.dat") / 2)) "$E2E_WORK/real.dat" >"$E2E_WORK/vexilor.dat"
: >"$E2E_MESSAGES"
e2e_start_game
e2e_wait_exit 20
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "cut datafile: status $E2E_STATUS"
[ ! -s "$E2E_MESSAGES" ] && [ ! -s "$E2E_WORK/stdout.txt" ] ||
  e2e_fail "cut datafile: a message was shown"

# A datafile short of its last object names the first index that does not fit (-n0 keeps
# the objects in their order).
cp "$E2E_WORK/real.dat" "$E2E_WORK/vexilor.dat"
dat -n0 "$E2E_WORK/vexilor.dat" -d PAUSE >/dev/null
e2e_start_game
e2e_wait_exit 20
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "short datafile: status $E2E_STATUS"
grep -q "el objeto 81" "$E2E_MESSAGES" || e2e_fail "short datafile: message: $(cat "$E2E_MESSAGES")"
echo "start-up failures: ok"
