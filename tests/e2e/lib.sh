# Helpers for end-to-end runs of the real program: a private X server, a private working
# folder with a windowed Allegro set-up, a stand-in for xmessage, and held key presses.
# Source it, then call e2e_setup BUILD_DIR.
set -euo pipefail

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_cleanup() {
  [ -n "${E2E_GAME_PID:-}" ] && kill "$E2E_GAME_PID" 2>/dev/null || true
  [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${E2E_WORK:-}" ] && [ -z "${E2E_KEEP:-}" ] && rm -rf "$E2E_WORK"
  return 0
}

# e2e_setup BUILD_DIR: a working folder holding the program, its datafile and patches, and
# an allegro.cfg beside the program that asks for a window and a silent sound device.
e2e_setup() {
  local build=$1
  E2E_WORK=$(mktemp -d /tmp/vexilor-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  # Only the private X server started by e2e_start_x is ever used.
  unset DISPLAY
  mkdir -p "$E2E_WORK/bin" "$E2E_WORK/home"
  cp "$build/vexilor" "$E2E_WORK/"
  cp "$build/vexilor.dat" "$E2E_WORK/"
  [ -f "$build/patches.dat" ] && cp "$build/patches.dat" "$E2E_WORK/"
  e2e_write_config "[sound]" "digi_card = 0" "midi_card = 0"
  # allegro_message under X11 runs xmessage and waits for it: record the text instead.
  cat >"$E2E_WORK/bin/xmessage" <<'STUB'
#!/bin/sh
printf 'xmessage:%s\n' "$*" >>"$E2E_MESSAGES"
exit 101
STUB
  chmod +x "$E2E_WORK/bin/xmessage"
  export E2E_MESSAGES=$E2E_WORK/messages.txt
  : >"$E2E_MESSAGES"
}

# e2e_record_sound BUILD_DIR FILE: the build's own sound set-up, with ALSA's default device
# writing what the game plays into FILE (raw, 16-bit stereo at 44100 Hz).
e2e_record_sound() {
  local sound_config
  mapfile -t sound_config <"$1/allegro.cfg"
  e2e_write_config "${sound_config[@]}"
  cat >"$E2E_WORK/home/.asoundrc" <<EOF
pcm.!default {
  type plug
  slave { pcm "vexilor_recorder"; format S16_LE; rate 44100; channels 2 }
}
pcm.vexilor_recorder {
  type file
  slave.pcm "null"
  file "$2"
  format "raw"
}
EOF
}

# e2e_write_config LINE...: allegro.cfg beside the program; always windowed.
e2e_write_config() {
  {
    echo "[graphics]"
    echo "gfx_card = XWIN"
    printf '%s\n' "$@"
  } >"$E2E_WORK/allegro.cfg"
}

# e2e_start_x: a private X server; E2E_XVFB_ARGS adds options of its own (such as a longer
# autorepeat delay for a test that holds keys down). Without -noreset the server resets each
# time its last client leaves, and a game connecting while the polling xdotool has just left
# is refused.
e2e_start_x() {
  local fd_file=$E2E_WORK/display
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset ${E2E_XVFB_ARGS:-} 3>"$fd_file" \
    2>"$E2E_WORK/xvfb.log" &
  E2E_XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.05
  done
  [ -s "$fd_file" ] || e2e_fail "Xvfb did not start"
  export DISPLAY=:$(cat "$fd_file")
}

# e2e_start_game: runs the program from its folder, as a player would from a terminal.
e2e_start_game() {
  (cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec ./vexilor \
    >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_GAME_PID=$!
}

# e2e_wait_window: waits until the game's window is mapped, then points at it so that the
# key presses go to it.
e2e_wait_window() {
  for _ in $(seq 200); do
    if xdotool search --onlyvisible --name vexilor >/dev/null 2>&1; then
      xdotool mousemove 400 300
      return 0
    fi
    if ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
      set +e
      wait "$E2E_GAME_PID"
      local status=$?
      set -e
      e2e_fail "the game ended ($status) before its window came up: $(cat "$E2E_WORK/stdout.txt" \
        "$E2E_WORK/stderr.txt" "$E2E_MESSAGES")"
    fi
    sleep 0.05
  done
  e2e_fail "no window"
}

# e2e_key KEY...: each key held long enough for a frame to see it in key[].
e2e_key() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.15
    xdotool keyup "$k"
    sleep 0.15
  done
}

# e2e_wait_exit SECONDS: waits for the game to end; sets E2E_STATUS.
e2e_wait_exit() {
  local limit=$1 i
  for i in $(seq $((limit * 20))); do
    if ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
      set +e
      wait "$E2E_GAME_PID"
      E2E_STATUS=$?
      set -e
      E2E_GAME_PID=
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the game did not end within $limit s"
}

# e2e_grab FILE.ppm: the whole X screen as a PPM picture.
e2e_grab() {
  xwd -root -silent | xwdtopnm 2>/dev/null >"$1"
}

# e2e_pixel FILE.ppm X Y: prints "R G B" of one pixel.
e2e_pixel() {
  pnmcut -left "$2" -top "$3" -width 1 -height 1 "$1" | pnmtoplainpnm | tail -n +4 | tr -s ' \n' ' ' |
    sed 's/^ //; s/ $//'
}

# e2e_lit FILE.ppm X Y W H: prints how many pixels of the rectangle are not black.
e2e_lit() {
  pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n' | grep -v '^$' | paste - - - | awk '$1 + $2 + $3 > 0 { n++ } END { print n + 0 }'
}

# e2e_cursor_line: which menu line (1 or 2) the blinking cursor stands at, 0 if none is seen.
e2e_cursor_line() {
  local i shot=$E2E_WORK/cursor.ppm
  for i in $(seq 8); do
    e2e_grab "$shot"
    # The cursor is the ship picture at the left of its line, its middle level with the text.
    if [ "$(e2e_lit "$shot" 336 528 32 16)" -gt 20 ]; then echo 1; return; fi
    if [ "$(e2e_lit "$shot" 336 544 32 16)" -gt 20 ]; then echo 2; return; fi
    sleep 0.07
  done
  echo 0
}

# e2e_start_installed LAUNCHER FOLDER: runs an installed launcher from FOLDER with the same
# private home, xmessage stand-in and output files as e2e_start_game.
e2e_start_installed() {
  (cd "$2" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec "$1" \
    >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_GAME_PID=$!
}

# e2e_tree_listing DIR: every entry below DIR with its type, mode, size, modification time,
# link target and, for a file, its checksum; two listings differ when anything was written,
# made or removed there.
e2e_tree_listing() {
  (
    cd "$1"
    find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort
    find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2
  )
}

# e2e_escape_to_title [WHAT]: ESC in a game must bring back the title's blue intro.
e2e_escape_to_title() {
  local shot=$E2E_WORK/title-again.ppm
  e2e_key Escape
  sleep 0.5
  e2e_grab "$shot"
  [ "$(e2e_pixel "$shot" 5 5)" = "0 0 255" ] || e2e_fail "${1:+$1: }ESC did not bring back the title"
}

# e2e_quit_from_title [WHAT]: a key past the intro, F12 in the menu, exit 0, and no message
# shown on the way (a sound message would mean ALSA or the DIGMID patches failed).
e2e_quit_from_title() {
  e2e_key a F12
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "${1:+$1: }F12 ended with $E2E_STATUS"
  [ ! -s "$E2E_MESSAGES" ] || e2e_fail "${1:+$1: }unexpected message: $(cat "$E2E_MESSAGES")"
}

# e2e_launch: a private X server, the game started, its window up and the intro under way.
e2e_launch() {
  e2e_start_x
  e2e_start_game
  e2e_wait_window
  sleep 0.5
}

# e2e_skip_intro: a key cuts the intro short; the menu is up after it.
e2e_skip_intro() {
  e2e_key a
  sleep 0.3
}

# e2e_bmp_word FILE OFFSET BYTES: a little-endian number from a BMP header.
e2e_bmp_word() {
  od -An -t u"$3" -j "$2" -N "$3" "$1" | tr -d ' '
}
