#!/usr/bin/env bash
# Start-up failures of the real program: no display, then datafiles the game cannot use: none,
# not a regular file, unreadable, cut short, with a field the loader would trust, with a picture
# the game cannot compute with, not the game's. Each ends with 1 at once, with no dialog and
# one line on standard error that names the file and the cause. Then a small stack limit and
# patches that are a named pipe, which once crashed or hung the start.
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"

# No display, or one that cannot be opened: the graphics message on standard error, naming
# the display, with the mode asked for (the default start's words; a window with --window),
# nothing on standard output, then 1.
# no_display WHAT DISPLAY|- MODE NAMED [ARGUMENT...]: DISPLAY '-' leaves it unset.
no_display() {
  local what=$1 display=$2 mode=$3 named=$4
  shift 4
  E2E_STATUS=0
  if [ "$display" = - ]; then
    (cd "$E2E_WORK" && unset DISPLAY && exec ./vexilor "$@" >stdout.txt 2>stderr.txt) || E2E_STATUS=$?
  else
    (cd "$E2E_WORK" && DISPLAY=$display exec ./vexilor "$@" >stdout.txt 2>stderr.txt) || E2E_STATUS=$?
  fi
  [ "$E2E_STATUS" -eq 1 ] || e2e_fail "$what: status $E2E_STATUS"
  [ ! -s "$E2E_WORK/stdout.txt" ] || e2e_fail "$what: standard output: $(cat "$E2E_WORK/stdout.txt")"
  grep -qxF "Error al inicializar el modo grafico (800x600x8 $mode)" "$E2E_WORK/stderr.txt" ||
    e2e_fail "$what: no graphics message for $mode: $(cat "$E2E_WORK/stderr.txt")"
  grep -qxF "$named" "$E2E_WORK/stderr.txt" ||
    e2e_fail "$what: the display is not named as '$named': $(cat "$E2E_WORK/stderr.txt")"
}
no_display "DISPLAY unset" - Fullscreen "no hay pantalla: DISPLAY no esta definida"
no_display "DISPLAY empty" "" Fullscreen "no hay pantalla: DISPLAY esta vacia"
no_display "no server" :9999 Fullscreen "no se pudo abrir la pantalla :9999"
no_display "no server, --window" :9999 "en ventana" "no se pudo abrir la pantalla :9999" --window
no_display "no server, --fullscreen" :9999 Fullscreen "no se pudo abrir la pantalla :9999" \
  --fullscreen

e2e_start_x
dat_file=$E2E_WORK/vexilor.dat
mv "$dat_file" "$E2E_WORK/real.dat"
real=$E2E_WORK/real.dat

# expect_refusal WHAT CAUSE: the game started on what stands at vexilor.dat now ends with 1
# within a few seconds, shows nothing, and says on standard error, in one line, which file
# and CAUSE (a fixed string).
expect_refusal() {
  local what=$1 cause=$2
  : >"$E2E_MESSAGES"
  e2e_start_game
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 1 ] || e2e_fail "$what: status $E2E_STATUS"
  [ ! -s "$E2E_MESSAGES" ] && [ ! -s "$E2E_WORK/stdout.txt" ] ||
    e2e_fail "$what: something was shown: $(cat "$E2E_MESSAGES" "$E2E_WORK/stdout.txt")"
  [ "$(grep -c . "$E2E_WORK/stderr.txt")" -eq 1 ] ||
    e2e_fail "$what: not one line on standard error: $(cat "$E2E_WORK/stderr.txt")"
  grep -qF "vexilor: $dat_file: $cause" "$E2E_WORK/stderr.txt" ||
    e2e_fail "$what: the line does not say '$cause': $(cat "$E2E_WORK/stderr.txt")"
}

# unpacked_copy: the real datafile written again unpacked, objects in their order, so that
# each object's fields stand at a place found from its name.
unpacked_copy() {
  cp "$real" "$dat_file"
  dat -n0 -c0 "$dat_file" >/dev/null
}

# field_at NAME OFFSET: where a field of the object named NAME stands: OFFSET bytes into its
# data, which follows the name, the type and the two chunk sizes.
field_at() {
  local name_at
  name_at=$(grep -obUaF "$1" "$dat_file" | head -1 | cut -d: -f1)
  [ -n "$name_at" ] || e2e_fail "no object $1 in the datafile"
  echo $((name_at + ${#1} + 4 + 8 + $2))
}

# put_bytes OFFSET HEX...: overwrites bytes of the datafile in place.
put_bytes() {
  local at=$1
  shift
  printf "$(printf '\\x%s' "$@")" | dd of="$dat_file" bs=1 seek="$at" conv=notrunc status=none
}

expect_refusal "missing datafile" "no existe"

mkfifo "$dat_file"
expect_refusal "a named pipe" "no es un archivo normal"
rm "$dat_file"
mkdir "$dat_file"
expect_refusal "a folder" "no es un archivo normal"
rmdir "$dat_file"

ln -s vexilor.dat "$dat_file"
expect_refusal "a link to itself" "no se puede leer"
rm "$dat_file"

head -c $(($(stat -c %s "$real") / 2)) "$real" >"$dat_file"
expect_refusal "cut datafile" "esta cortado: termina dentro del objeto"

# Fields that crash, hang or swell Allegro's loader or player when trusted.
unpacked_copy
put_bytes "$(field_at STAGE_TUNE 0)" 00 00
expect_refusal "a tune of 0 divisions" "esta estropeado: el objeto 72, campo divisiones"
unpacked_copy
put_bytes "$(($(field_at ATTRACT_PICTURE 0) - 12))" 46 4f 4e 54
expect_refusal "a picture turned into a font" "esta estropeado: el objeto 5, campo tipo"
unpacked_copy
put_bytes "$(field_at LASER 4)" ff ff ff ff
expect_refusal "a sample of 4 G samples" "esta estropeado: el objeto 78, campo longitud"

# A HUD panel as high as the screen loads, but leaves the stars no row to be placed on: the
# panel's 800x48 pixels give way to 800x600, and its chunk sizes say so.
unpacked_copy
panel_at=$(field_at HUD_PANEL 0)
{
  head -c $((panel_at - 8)) "$dat_file"
  printf '\x00\x07\x53\x06\x00\x07\x53\x06\x00\x08\x03\x20\x02\x58'
  head -c $((800 * 600)) /dev/zero
  tail -c +$((panel_at + 6 + 800 * 48 + 1)) "$dat_file"
} >"$E2E_WORK/tall-panel.dat"
mv "$E2E_WORK/tall-panel.dat" "$dat_file"
expect_refusal "a panel 600 high" "no es el del juego: el objeto 63"

# A datafile short of its last object names the first index that does not fit.
cp "$real" "$dat_file"
dat -n0 "$dat_file" -d PAUSE >/dev/null
expect_refusal "short datafile" "no es el del juego: el objeto 81 falta"

# A stack limit below what the music's first note needs is refused in one line before
# anything starts; at the smallest taken, the game plays with the build's sound set-up, and
# F8 writes a screenshot. A named pipe where DIGMID finds its patches (with that set-up) is
# said in one line and leaves the music out. Each of those brings up the title and quits
# with 0.
cp "$real" "$dat_file"
(cd "$E2E_WORK" && ulimit -s 64 && exec ./vexilor >stdout.txt 2>stderr.txt) && E2E_STATUS=0 || E2E_STATUS=$?
[ "$E2E_STATUS" -eq 1 ] || e2e_fail "a 64 KiB stack: status $E2E_STATUS"
[ "$(cat "$E2E_WORK/stderr.txt")" = "vexilor: el limite de la pila es de 64 KiB (ulimit -s); el juego necesita al menos 512 KiB" ] ||
  e2e_fail "a 64 KiB stack: standard error: $(cat "$E2E_WORK/stderr.txt")"
e2e_record_sound "$1" /dev/null
(cd "$E2E_WORK" && ulimit -s 512 && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec ./vexilor \
  >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_title
e2e_skip_intro
e2e_start_play
e2e_screenshot "$E2E_WORK/vexilor000.bmp"
e2e_escape_to_title
e2e_quit_from_title "a 512 KiB stack"

mapfile -t sound_config <"$1/allegro.cfg"
e2e_write_config "${sound_config[@]}"
printf 'pcm.!default { type null }\n' >"$E2E_WORK/home/.asoundrc"
rm -f "$E2E_WORK/patches.dat"
mkfifo "$E2E_WORK/patches.dat"
e2e_start_game
e2e_wait_title
e2e_wait "the patches that are a pipe to be said" e2e_in_file \
  "^vexilor: $E2E_WORK/patches.dat: no es un archivo normal .*; se juega sin musica$" \
  "$E2E_WORK/stderr.txt"
e2e_quit_from_title "patches.dat a named pipe"
echo "start-up failures: ok"
