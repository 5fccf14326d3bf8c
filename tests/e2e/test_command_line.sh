#!/usr/bin/env bash
# The program's command line and its window: --help and --version answer at once without a
# display (and end with 1 when the answer cannot be written), an unknown argument or a
# --practice without a stage second ends with status 2 and one line on standard error; on a
# display, --window opens a window of class "vexilor" whose icon is the 64x64 ship of the
# desktop entry, --fullscreen plays full screen though allegro.cfg asks for a window, and
# with no option and no gfx_card the game opens full screen as it always has.
source "$(dirname "$0")/lib.sh"
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
e2e_setup "$build"
version=$(sed -n 's/^project(vexilor VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || e2e_fail "no project version in CMakeLists.txt"

# answer ARGUMENT...: runs the game without a display; E2E_STATUS, stdout.txt, stderr.txt.
answer() {
  E2E_STATUS=0
  (cd "$E2E_WORK" && timeout 20 ./vexilor "$@" >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") ||
    E2E_STATUS=$?
}

answer --help
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "--help ended with $E2E_STATUS: $(cat "$E2E_WORK/stderr.txt")"
for option in --window --fullscreen --practice --help --version; do
  grep -qe "^  $option " "$E2E_WORK/stdout.txt" || e2e_fail "--help does not list $option: $(cat "$E2E_WORK/stdout.txt")"
done
[ ! -s "$E2E_WORK/stderr.txt" ] || e2e_fail "--help wrote to standard error: $(cat "$E2E_WORK/stderr.txt")"

answer --version
[ "$E2E_STATUS" -eq 0 ] || e2e_fail "--version ended with $E2E_STATUS: $(cat "$E2E_WORK/stderr.txt")"
[ "$(head -n 1 "$E2E_WORK/stdout.txt")" = "vexilor $version" ] ||
  e2e_fail "--version printed: $(cat "$E2E_WORK/stdout.txt")"
grep -q "GPL-2.0-or-later" "$E2E_WORK/stdout.txt" || e2e_fail "--version names no licence"

# An answer that cannot be written ends with 1 and says why, as the standard tools do.
for option in --help --version; do
  for target in full closed; do
    E2E_STATUS=0
    if [ "$target" = full ]; then
      (cd "$E2E_WORK" && exec ./vexilor "$option" >/dev/full 2>stderr.txt) || E2E_STATUS=$?
    else
      (cd "$E2E_WORK" && exec ./vexilor "$option" >&- 2>stderr.txt) || E2E_STATUS=$?
    fi
    [ "$E2E_STATUS" -eq 1 ] || e2e_fail "$option to a $target output ended with $E2E_STATUS"
    grep -q "^vexilor: no se pudo escribir la respuesta: " "$E2E_WORK/stderr.txt" ||
      e2e_fail "$option to a $target output said: $(cat "$E2E_WORK/stderr.txt")"
  done
done

# name|arguments|what standard error must hold
refusals=(
  "unknown option|--bogus|opcion desconocida: --bogus"
  "unknown option after a good one|--window --frames=60|opcion desconocida: --frames=60"
  "file name|vexilor.dat|no toma argumentos: vexilor.dat"
  "practice past the boss|--window --practice 127|--practice toma un segundo de la etapa de 0 a 126, no 127"
  "practice without seconds|--practice|--practice necesita el segundo de la etapa"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r name arguments wanted <<<"$refusal"
  # shellcheck disable=SC2086
  answer $arguments
  [ "$E2E_STATUS" -eq 2 ] || e2e_fail "$name: status $E2E_STATUS, not 2"
  [ "$(wc -l <"$E2E_WORK/stderr.txt")" -eq 1 ] && grep -qF -- "$wanted" "$E2E_WORK/stderr.txt" ||
    e2e_fail "$name: standard error is not the one line with \"$wanted\": $(cat "$E2E_WORK/stderr.txt")"
  [ ! -s "$E2E_WORK/stdout.txt" ] || e2e_fail "$name: wrote to standard output"
done
[ ! -s "$E2E_MESSAGES" ] || e2e_fail "a message box came up: $(cat "$E2E_MESSAGES")"

# start_game ARGUMENT...: as e2e_start_game, with arguments.
start_game() {
  (cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec ./vexilor "$@" \
    >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_GAME_PID=$!
}

# The game's one window, mapped or not.
game_window() {
  xdotool search --name '^vexilor$' 2>/dev/null | head -n 1
}

# plays_full_screen WHAT: the title is drawn on the screen, and no window of the game is shown
# (full screen keeps the named one unmapped); then F12 quits.
plays_full_screen() {
  e2e_wait "$1: the title" e2e_title_shown
  ! e2e_window_up || e2e_fail "$1: the game opened a window"
  e2e_quit_from_title "$1"
}

e2e_start_x
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0"
sed -i '/^\[graphics\]$/d; /^gfx_card = /d' "$E2E_WORK/allegro.cfg"
grep -q gfx_card "$E2E_WORK/allegro.cfg" && e2e_fail "allegro.cfg still names a card"

start_game
plays_full_screen "no option, no gfx_card"

start_game --window
e2e_wait_title
window=$(game_window)
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "vexilor", "vexilor"' ] || e2e_fail "--window: $class"
entry=$source_dir/packaging/vexilor.desktop
grep -qx "StartupWMClass=vexilor" "$entry" || e2e_fail "the desktop entry names another class"
python3 "$source_dir/tests/e2e/window_icon.py" "$window" >"$E2E_WORK/icon.pam" ||
  e2e_fail "--window: the window's icon cannot be read"
pngtopam -alphapam "$build/packaging/icons/64x64/vexilor.png" >"$E2E_WORK/desktop-icon.pam"
cmp -s "$E2E_WORK/icon.pam" "$E2E_WORK/desktop-icon.pam" ||
  e2e_fail "--window: the window's icon is not the 64x64 ship: $(head -c 80 "$E2E_WORK/icon.pam" | tr '\n' ' ')"
e2e_quit_from_title "--window"

# The card in allegro.cfg asks for a window; --fullscreen overrules it for this start.
e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0"
grep -qx "gfx_card = XWIN" "$E2E_WORK/allegro.cfg" || e2e_fail "allegro.cfg asks for no window"
cp "$E2E_WORK/allegro.cfg" "$E2E_WORK/allegro.cfg.before"
start_game --fullscreen
plays_full_screen "--fullscreen"
cmp -s "$E2E_WORK/allegro.cfg" "$E2E_WORK/allegro.cfg.before" || e2e_fail "--fullscreen changed allegro.cfg"
echo "command line: ok"
