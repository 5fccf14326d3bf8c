# Helpers for end-to-end runs of the real program: a private X server, a private working
# folder with a windowed Allegro set-up, a stand-in for xmessage, and held key presses.
# Source it, then call e2e_setup BUILD_DIR.
set -euo pipefail

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# e2e_kill_own PID: ends PID if it is still a child of this shell. A process that has ended
# frees its number, which the machine may already have given to someone else's.
e2e_kill_own() {
  [ -n "$1" ] && [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$BASHPID" ] &&
    kill "$1" 2>/dev/null
  return 0
}

e2e_cleanup() {
  e2e_kill_own "${E2E_GAME_PID:-}"
  e2e_kill_own "${E2E_XVFB_PID:-}"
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

# e2e_wait WHAT CONDITION [ARG...]: runs CONDITION every 80 ms until it holds, for up to
# E2E_DEADLINE seconds (25 by default: generous, since a test may share two busy cores with
# others); then fails, saying what it waited for and what the condition last saw (it leaves
# that in E2E_SEEN). A game that ends meanwhile fails the wait at once, with its status.
E2E_DEADLINE=${E2E_DEADLINE:-25}
e2e_wait() {
  local what=$1
  shift
  local deadline=$((SECONDS + E2E_DEADLINE))
  E2E_SEEN=
  while ! "$@"; do
    if [ -n "${E2E_GAME_PID:-}" ] && ! kill -0 "$E2E_GAME_PID" 2>/dev/null; then
      # What it waited for may have come in its last moments.
      "$@" && return 0
      e2e_reap
      e2e_fail "the game ended ($E2E_STATUS) while waiting for $what: $(cat "$E2E_WORK/stdout.txt" \
        "$E2E_WORK/stderr.txt" "$E2E_MESSAGES" 2>/dev/null)"
    fi
    [ "$SECONDS" -lt "$deadline" ] ||
      e2e_fail "waited $E2E_DEADLINE s for $what; last saw: ${E2E_SEEN:-nothing}"
    sleep 0.08
  done
}

# e2e_reap: the game has ended: E2E_STATUS is its status, and the game is forgotten.
e2e_reap() {
  E2E_STATUS=0
  wait "$E2E_GAME_PID" 2>/dev/null || E2E_STATUS=$?
  E2E_GAME_PID=
}

# Conditions for e2e_wait: each looks once, succeeds when it holds, and leaves in E2E_SEEN
# what it saw.
E2E_LOOK=

# e2e_look: a fresh grab of the screen into $E2E_LOOK, kept as the last one seen.
e2e_look() {
  E2E_LOOK=$E2E_WORK/look.ppm
  e2e_grab "$E2E_LOOK"
}

# e2e_title_shown: the title's blue intro is on screen.
e2e_title_shown() {
  e2e_look
  E2E_SEEN="the pixel at (5, 5) is $(e2e_pixel "$E2E_LOOK" 5 5)"
  [ "$(e2e_pixel "$E2E_LOOK" 5 5)" = "0 0 255" ]
}

# e2e_dark_middle FILE.ppm: the band across the middle of the screen is mostly black, as in
# the menu and in play; the intro's blue and the attract screen's picture light all of it,
# including where the menu's cursor and the HUD stand.
e2e_dark_middle() {
  [ "$(e2e_lit "$1" 0 300 800 40)" -lt 16000 ]
}

# e2e_cursor_on LINE: the blinking menu cursor is seen at LINE (1 or 2, or "any" line).
e2e_cursor_on() {
  local line
  e2e_look
  line=$(e2e_cursor_in "$E2E_LOOK")
  if ! e2e_dark_middle "$E2E_LOOK"; then
    E2E_SEEN="the intro or the attract screen (the pixel at (5, 5) is $(e2e_pixel "$E2E_LOOK" 5 5))"
    return 1
  fi
  E2E_SEEN="the menu cursor at line $line (0: none)"
  if [ "$1" = any ]; then [ "$line" != 0 ]; else [ "$line" = "$1" ]; fi
}

# e2e_playing: play is under way: the HUD panel is lit across the bottom, where the menu has
# only a line of text, below a dark field of stars.
e2e_playing() {
  local lit
  e2e_look
  lit=$(e2e_lit "$E2E_LOOK" 0 560 800 40)
  if ! e2e_dark_middle "$E2E_LOOK"; then
    E2E_SEEN="the intro or the attract screen (the pixel at (5, 5) is $(e2e_pixel "$E2E_LOOK" 5 5))"
    return 1
  fi
  E2E_SEEN="$lit pixels lit in the HUD's place"
  [ "$lit" -gt 5000 ]
}

# e2e_attract_shown: the attract screen, lit to its top edge and not on the intro's blue.
e2e_attract_shown() {
  local lit pixel
  e2e_look
  lit=$(e2e_lit "$E2E_LOOK" 0 0 800 40)
  pixel=$(e2e_pixel "$E2E_LOOK" 5 5)
  E2E_SEEN="$lit of 32000 pixels lit at the top, the pixel at (5, 5) $pixel"
  [ "$lit" -eq 32000 ] && [ "$pixel" != "0 0 255" ]
}

# e2e_still: the screen stood still over three grabs in a row (a fourth of a second or more):
# the game is paused. E2E_STILL_RUN counts them; e2e_wait_still starts it afresh.
e2e_still() {
  local previous=$E2E_WORK/still-previous.ppm
  [ -f "$E2E_LOOK" ] && cp "$E2E_LOOK" "$previous"
  e2e_look
  if [ -f "$previous" ] && cmp -s "$previous" "$E2E_LOOK"; then
    E2E_STILL_RUN=$((E2E_STILL_RUN + 1))
  else
    E2E_STILL_RUN=0
  fi
  E2E_SEEN="the screen changed between grabs; $E2E_STILL_RUN equal in a row"
  [ "$E2E_STILL_RUN" -ge 2 ]
}

# e2e_moved_from PICTURE.ppm: the screen is no longer PICTURE.
e2e_moved_from() {
  e2e_look
  E2E_SEEN="the screen as it was"
  ! cmp -s "$1" "$E2E_LOOK"
}

# e2e_shot_whole FILE: FILE is there with all the bytes its BMP header promises.
e2e_shot_whole() {
  if [ ! -f "$1" ]; then
    E2E_SEEN="no $(basename "$1")"
    return 1
  fi
  local size promised
  size=$(stat -c %s "$1")
  promised=$(e2e_bmp_word "$1" 2 4)
  E2E_SEEN="$(basename "$1") of $size bytes, its header saying ${promised:-nothing}"
  [ "$size" -eq "${promised:-0}" ]
}

# e2e_same_output EXPECTED COMMAND [ARG...]: COMMAND prints EXPECTED (a folder's listing back
# to what it was, say).
e2e_same_output() {
  local expected=$1 now
  shift
  now=$("$@")
  E2E_SEEN=$(diff <(echo "$expected") <(echo "$now") | head -20)
  [ "$now" = "$expected" ]
}

# e2e_in_file PATTERN FILE: a line of FILE matches the extended PATTERN.
e2e_in_file() {
  E2E_SEEN="$(basename "$2"): $(tail -n 3 "$2" 2>/dev/null | tr '\n' '|')"
  grep -qE -- "$1" "$2" 2>/dev/null
}

# e2e_ended: the game has ended.
e2e_ended() {
  E2E_SEEN="the game still running"
  ! kill -0 "$E2E_GAME_PID" 2>/dev/null
}

# e2e_wait_still: waits until the screen stands still (paused).
e2e_wait_still() {
  E2E_STILL_RUN=0
  E2E_LOOK=
  e2e_wait "${1:-the screen to stand still}" e2e_still
}

# e2e_wait_moving [WHAT]: waits until the screen differs from the last grab seen (resumed).
e2e_wait_moving() {
  local before=$E2E_WORK/before-moving.ppm
  cp "$E2E_LOOK" "$before"
  e2e_wait "${1:-the screen to move}" e2e_moved_from "$before"
}

# e2e_start_x: a private X server; E2E_XVFB_ARGS adds options of its own (such as a longer
# autorepeat delay for a test that holds keys down). Without -noreset the server resets each
# time its last client leaves, and a game connecting while the polling xdotool has just left
# is refused.
e2e_start_x() {
  local fd_file=$E2E_WORK/display
  # Emptied first: a server started again would otherwise be found up by the last one's number.
  : >"$fd_file"
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset ${E2E_XVFB_ARGS:-} 3>"$fd_file" \
    2>"$E2E_WORK/xvfb.log" &
  E2E_XVFB_PID=$!
  e2e_wait "Xvfb to start" e2e_x_up "$fd_file"
  export DISPLAY=:$(cat "$fd_file")
}

# e2e_x_up FILE: Xvfb wrote its display number into FILE (it does once it takes clients).
e2e_x_up() {
  E2E_SEEN="no display number; $(tail -n 2 "$E2E_WORK/xvfb.log" | tr '\n' '|')"
  kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended: $(cat "$E2E_WORK/xvfb.log")"
  [ -s "$1" ]
}

# e2e_start_game [ARGUMENT...]: runs the program from its folder, as a player would from a
# terminal, with the arguments given.
e2e_start_game() {
  (cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec ./vexilor "$@" \
    >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_GAME_PID=$!
}

# e2e_wait_window: waits until the game's window is mapped, then points at it so that the
# key presses go to it.
e2e_wait_window() {
  e2e_wait "the game's window" e2e_window_up
  xdotool mousemove 400 300
}

e2e_window_up() {
  E2E_SEEN="no window named vexilor"
  xdotool search --onlyvisible --name vexilor >/dev/null 2>&1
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

# e2e_wait_exit: waits for the game to end; sets E2E_STATUS.
e2e_wait_exit() {
  local pid=$E2E_GAME_PID
  E2E_GAME_PID=
  E2E_SEEN="the game still running"
  e2e_wait "the game to end" e2e_pid_ended "$pid"
  E2E_GAME_PID=$pid
  e2e_reap
}

e2e_pid_ended() {
  ! kill -0 "$1" 2>/dev/null
}

# e2e_function_key_gap: in play the game takes a function key (F1, F8) only half a second
# after the last one it took; the next is pressed after that.
e2e_function_key_gap() {
  sleep 0.6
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

# e2e_cursor_in FILE.ppm: which menu line (1 or 2) the cursor stands at in the picture, 0 if
# none is seen there (it blinks).
e2e_cursor_in() {
  # The cursor is the ship picture at the left of its line, its middle level with the text.
  if [ "$(e2e_lit "$1" 336 528 32 16)" -gt 20 ]; then
    echo 1
  elif [ "$(e2e_lit "$1" 336 544 32 16)" -gt 20 ]; then
    echo 2
  else
    echo 0
  fi
}

# e2e_start_installed LAUNCHER FOLDER [ARGUMENT...]: runs an installed launcher from FOLDER,
# with the arguments given, the same private home, xmessage stand-in and output files as
# e2e_start_game.
e2e_start_installed() {
  (cd "$2" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$PATH exec "$1" "${@:3}" \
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
  e2e_key Escape
  e2e_wait "${1:+$1: }the title after ESC" e2e_title_shown
}

# e2e_quit_from_title [WHAT]: a key past the intro, F12 in the menu, exit 0, and no message
# shown on the way (a sound message would mean ALSA or the DIGMID patches failed).
e2e_quit_from_title() {
  e2e_skip_intro
  e2e_key F12
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "${1:+$1: }F12 ended with $E2E_STATUS"
  [ ! -s "$E2E_MESSAGES" ] || e2e_fail "${1:+$1: }unexpected message: $(cat "$E2E_MESSAGES")"
}

# e2e_launch [ARGUMENT...]: a private X server, the game started with the arguments given, its
# window up and the intro under way.
e2e_launch() {
  e2e_start_x
  e2e_start_game "$@"
  e2e_wait_title
}

# e2e_wait_title: the game's window up and its intro drawn, so that keys reach the game.
e2e_wait_title() {
  e2e_wait_window
  e2e_wait "the title's first picture" e2e_title_shown
}

# e2e_skip_intro: a key cuts the intro short; the menu is up after it.
e2e_skip_intro() {
  e2e_key a
  e2e_wait "the menu after a key in the intro" e2e_cursor_on any
}

# e2e_start_play: Space in the menu starts a game, which is seen under way.
e2e_start_play() {
  e2e_key space
  e2e_wait "${1:+$1: }play after Space" e2e_playing
}

# e2e_screenshot FILE: F8 in play writes FILE whole.
e2e_screenshot() {
  e2e_key F8
  e2e_wait "F8 to write $(basename "$1")" e2e_shot_whole "$1"
}

# e2e_bmp_word FILE OFFSET BYTES: a little-endian number from a BMP header.
e2e_bmp_word() {
  od -An -t u"$3" -j "$2" -N "$3" "$1" | tr -d ' '
}

# e2e_count_pixels FILE.ppm X Y W H CONDITION: how many pixels of the rectangle meet the awk
# CONDITION on r, g and b.
e2e_count_pixels() {
  pnmcut -left "$2" -top "$3" -width "$4" -height "$5" "$1" | pnmtoplainpnm | tail -n +4 |
    tr -s ' \n' '\n' | grep -v '^$' | paste - - - |
    awk "{ r = \$1; g = \$2; b = \$3 } $6 { n++ } END { print n + 0 }"
}

# e2e_rocks_flying: the brown of the halt's rocks across the sky between the ceiling and the
# ground row, far more of it than two dozen stars could show.
e2e_rocks_flying() {
  local brown
  e2e_look
  brown=$(e2e_count_pixels "$E2E_LOOK" 0 40 800 440 'r > 120 && r > g + 25 && g > b + 15')
  E2E_SEEN="$brown brown pixels in the sky"
  [ "$brown" -gt 1500 ]
}

# e2e_boss_red FILE.ppm: how many pixels of the boss's red hull the right of the play area holds.
e2e_boss_red() {
  e2e_count_pixels "$1" 400 40 400 480 'r > 150 && g < 90 && b < 90'
}

# e2e_boss_in: the boss's red hull on the right of the play area.
e2e_boss_in() {
  local red
  e2e_look
  red=$(e2e_boss_red "$E2E_LOOK")
  E2E_SEEN="$red red pixels on the right"
  [ "$red" -gt 800 ]
}
