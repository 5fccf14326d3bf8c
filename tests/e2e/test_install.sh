#!/usr/bin/env bash
# The installed game, in the default layout from the given build and in Debian's games layout
# from a build of its own: a second install changes nothing, the desktop entry validates, the
# manual page renders, the software centre's metadata validates, the icons at every size and
# the scalable one are the ship, the players' guide and the list of changes are installed, and
# the default allegro.cfg names the installed patches.dat; the
# launcher, started from another folder, seeds the player's folder, reads the player's
# allegro.cfg there (a window), plays with sound and music, leaves the screenshot there and
# writes nothing into the installation; the launcher passes its arguments on.
source "$(dirname "$0")/lib.sh"
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
e2e_setup "$build"
sprite=$source_dir/assets/sprites/ship_level.xpm
version=$(sed -n 's/^project(vexilor VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")

# opaque_count PNG: how many pixels of the picture are not transparent.
opaque_count() {
  pngtopam -alphapam "$1" | pamchannel -infile=- 3 | pamtopnm -assume | pnmtoplainpnm |
    tail -n +4 | tr -s ' \n' '\n' | grep -cv '^0*$'
}

# sprite_opaque_count XPM: how many pixels of the sprite are not "None".
sprite_opaque_count() {
  awk -F'"' '
    NR > 1 && $2 ~ / c None$/ { none = substr($2, 1, 1) }
    $2 ~ /^[0-9]+ [0-9]+ / { split($2, v, " "); width = v[1] }
    width && length($2) == width { n += width - gsub("[" none "]", "", $2) }
    END { print n }' "$1"
}

# check_installed_files NAME ROOT PREFIX LAUNCHER_DIR PROGRAM_DIR DATA_DIR
check_installed_files() {
  local name=$1 root=$2 prefix=$3 program_dir=$5 data_dir=$6 size scale icon
  [ -x "$root$prefix/$4/vexilor" ] || e2e_fail "$name: no launcher in $4"
  [ -x "$root$prefix/$program_dir/vexilor" ] || e2e_fail "$name: no program in $program_dir"
  [ -f "$root$prefix/$data_dir/patches.dat" ] || e2e_fail "$name: no patches.dat in the data folder"
  grep -qxF "patches = $prefix/$data_dir/patches.dat" "$root$prefix/$data_dir/allegro.cfg" ||
    e2e_fail "$name: the installed allegro.cfg does not name the installed patches.dat"
  # One there would hide the player's own configuration.
  [ ! -e "$root$prefix/$program_dir/allegro.cfg" ] || e2e_fail "$name: allegro.cfg beside the program"

  desktop-file-validate "$root$prefix/share/applications/vexilor.desktop" ||
    e2e_fail "$name: the desktop entry does not validate"
  appstreamcli validate --no-net "$root$prefix/share/metainfo/org.vexilor.vexilor.metainfo.xml" \
    >"$E2E_WORK/appstream.txt" 2>&1 || e2e_fail "$name: appstreamcli: $(cat "$E2E_WORK/appstream.txt")"

  local page=$root$prefix/share/man/man6/vexilor.6
  MANWIDTH=100 man --warnings -l "$page" >"$E2E_WORK/man.txt" 2>"$E2E_WORK/man-warnings.txt" ||
    e2e_fail "$name: man cannot render the page"
  [ ! -s "$E2E_WORK/man-warnings.txt" ] || e2e_fail "$name: man: $(cat "$E2E_WORK/man-warnings.txt")"
  local wanted
  for wanted in "F8" "ESC" "button_fire" "--window" "--fullscreen" "--version" "/usr/share/common-licenses/GPL-2" \
    "vexilor000.bmp" "gfx_card = XWIN" "$prefix/$data_dir/vexilor.dat" "frame_limit" "--demo" \
    "$prefix/$data_dir/vexilor-demo.replay" \
    "$prefix/$data_dir/patches.dat" "~/.local/share/vexilor/allegro.cfg" "SEE ALSO" \
    "$prefix/share/doc/vexilor"; do
    grep -qF -- "$wanted" "$E2E_WORK/man.txt" || e2e_fail "$name: the manual page lacks $wanted"
  done

  local sprite_pixels
  sprite_pixels=$(sprite_opaque_count "$sprite")
  [ "$sprite_pixels" -gt 100 ] || e2e_fail "the ship sprite reads as $sprite_pixels pixels"
  local icons=$root$prefix/share/icons/hicolor
  for size in 32 48 64 128 256; do
    scale=$((size < 64 ? 1 : size / 32))
    icon=$icons/${size}x${size}/apps/vexilor.png
    [[ "$(pngtopam -alphapam "$icon" | pamfile)" == *"$size by $size by 4"* ]] ||
      e2e_fail "$name: the icon is not $size x $size with alpha"
    [ "$(opaque_count "$icon")" -eq $((sprite_pixels * scale * scale)) ] ||
      e2e_fail "$name: the $size icon is not the ship grown $scale times on transparency"
  done
  # Every second pixel of every second row: about a quarter of the ship.
  icon=$icons/16x16/apps/vexilor.png
  [[ "$(pngtopam -alphapam "$icon" | pamfile)" == *"16 by 16 by 4"* ]] ||
    e2e_fail "$name: the icon is not 16 x 16 with alpha"
  local small_pixels
  small_pixels=$(opaque_count "$icon")
  [ "$((small_pixels * 5))" -ge "$sprite_pixels" ] && [ "$((small_pixels * 3))" -le "$sprite_pixels" ] ||
    e2e_fail "$name: the 16 icon has $small_pixels pixels of the ship's $sprite_pixels"
  # The scalable one: a square as wide as the ship, its squares covering the ship's pixels.
  icon=$icons/scalable/apps/vexilor.svg
  grep -q 'viewBox="0 0 32 32"' "$icon" || e2e_fail "$name: the scalable icon is not a 32 square"
  [ "$(sed -n 's/.*<rect .* width="\([0-9]*\)" height="1" .*/\1/p' "$icon" | awk '{ n += $1 } END { print n }')" -eq \
    "$sprite_pixels" ] || e2e_fail "$name: the scalable icon does not cover the ship's pixels"

  local doc=$root$prefix/share/doc/vexilor
  cmp -s "$doc/NEWS.md" "$source_dir/NEWS.md" || e2e_fail "$name: NEWS.md is not installed"
  grep -qF "$prefix/$data_dir/" "$doc/README.md" && ! grep -q "scripts/" "$doc/README.md" ||
    e2e_fail "$name: the installed README is not the players' guide of this installation"
}

# play_installed NAME ROOT PREFIX LAUNCHER_DIR DATA_DIR FOLDER
play_installed() {
  local name=$1 root=$2 prefix=$3 launcher=$2$3/$4/vexilor data=$2$3/$5 folder=$6
  local elsewhere=$E2E_WORK/elsewhere-$name display=$DISPLAY
  mkdir -p "$elsewhere"
  e2e_tree_listing "$root" >"$E2E_WORK/before-$name.txt"

  # A first start on a console fails for want of a display, but has made the player's folder.
  unset DISPLAY
  : >"$E2E_MESSAGES"
  e2e_start_installed "$launcher" "$elsewhere"
  e2e_wait_exit
  export DISPLAY=$display
  [ "$E2E_STATUS" -eq 1 ] || e2e_fail "$name: without a display the status is $E2E_STATUS"
  grep -q "Error al inicializar el modo grafico" "$E2E_WORK/stderr.txt" ||
    e2e_fail "$name: without a display no graphics message"
  [ "$(readlink -f "$folder/vexilor.dat")" = "$(readlink -f "$data/vexilor.dat")" ] ||
    e2e_fail "$name: the player's vexilor.dat does not lead to the installed one"
  cmp -s "$folder/allegro.cfg" "$data/allegro.cfg" ||
    e2e_fail "$name: the player's allegro.cfg is not the installed one"

  # Windowed play as the player switches it on; only a window that is shown passes
  # e2e_wait_window (full screen keeps the named window unmapped).
  sed -i 's/^# \(\[graphics\]\|gfx_card = XWIN\)$/\1/' "$folder/allegro.cfg"
  grep -qx "gfx_card = XWIN" "$folder/allegro.cfg" || e2e_fail "$name: no window switch to turn on"
  # Staged under a root, the installed patches.dat is not yet where the configuration says.
  sed -i "s|^patches = $prefix/|patches = $root$prefix/|" "$folder/allegro.cfg"
  cp "$folder/allegro.cfg" "$E2E_WORK/edited.cfg"

  : >"$E2E_MESSAGES"
  e2e_start_installed "$launcher" "$elsewhere"
  e2e_wait_title
  e2e_skip_intro
  e2e_wait "$name: the menu" e2e_cursor_on 1
  e2e_start_play "$name"
  local shot=$folder/vexilor000.bmp
  e2e_screenshot "$shot"
  [ "$(head -c 2 "$shot")" = BM ] && [ "$(e2e_bmp_word "$shot" 18 4)" = 800 ] &&
    [ "$(e2e_bmp_word "$shot" 22 4)" = 600 ] || e2e_fail "$name: the screenshot is not an 800x600 BMP"
  e2e_escape_to_title "$name"
  # DIGMID refuses to start without its patches, which would bring the sound message.
  e2e_quit_from_title "$name"

  # The launcher passes its arguments on.
  local answer
  answer=$(cd "$elsewhere" && HOME=$E2E_WORK/home "$launcher" --version 2>&1) ||
    e2e_fail "$name: vexilor --version failed: $answer"
  [ "$(head -n 1 <<<"$answer")" = "vexilor $version" ] || e2e_fail "$name: vexilor --version: $answer"

  # The installed demo, linked into the player's folder, plays there; Esc leaves it with 0.
  [ "$(readlink -f "$folder/vexilor-demo.replay")" = "$(readlink -f "$data/vexilor-demo.replay")" ] ||
    e2e_fail "$name: the player's vexilor-demo.replay does not lead to the installed one"
  e2e_start_installed "$launcher" "$elsewhere" --demo
  e2e_wait_window
  e2e_wait "$name: the demo under way" e2e_playing
  e2e_key Escape
  e2e_wait_exit
  [ "$E2E_STATUS" -eq 0 ] || e2e_fail "$name: Esc in the demo ended it with $E2E_STATUS: $(cat "$E2E_WORK/stderr.txt")"

  [ -z "$(ls -A "$elsewhere")" ] || e2e_fail "$name: the game wrote into the folder it was started from"
  cmp -s "$folder/allegro.cfg" "$E2E_WORK/edited.cfg" || e2e_fail "$name: the player's allegro.cfg changed"
  e2e_tree_listing "$root" >"$E2E_WORK/after-$name.txt"
  diff "$E2E_WORK/before-$name.txt" "$E2E_WORK/after-$name.txt" >&2 ||
    e2e_fail "$name: something was written into the installation"
}

# install_twice NAME BUILD ROOT: installs, then checks that installing again copies nothing.
install_twice() {
  DESTDIR=$3 cmake --install "$2" >"$E2E_WORK/install-$1.txt" ||
    e2e_fail "$1: install failed: $(cat "$E2E_WORK/install-$1.txt")"
  DESTDIR=$3 cmake --install "$2" >"$E2E_WORK/reinstall-$1.txt" || e2e_fail "$1: second install failed"
  ! grep -v -e "Up-to-date:" -e "Install configuration" "$E2E_WORK/reinstall-$1.txt" >&2 ||
    e2e_fail "$1: the second install did more than find everything up to date"
}

# The sound set-up of the installation, on a device that takes the sound and drops it.
printf 'pcm.!default { type null }\n' >"$E2E_WORK/home/.asoundrc"
e2e_start_x

default_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
games_build=$E2E_WORK/build-games
cmake -S "$source_dir" -B "$games_build" -DCMAKE_INSTALL_PREFIX=/usr -DVEXILOR_GAMES_LAYOUT=ON \
  -DBUILD_TESTING=OFF >"$E2E_WORK/games-build.txt" 2>&1 &&
  cmake --build "$games_build" --parallel "$(nproc)" \
    --target vexilor vexilor_datafile vexilor_demo vexilor_icons >>"$E2E_WORK/games-build.txt" 2>&1 ||
  e2e_fail "the games layout does not build: $(tail -20 "$E2E_WORK/games-build.txt")"

# name, build, prefix, launcher, program and data folders, XDG_DATA_HOME (empty: unset).
layouts=(
  "default|$build|$default_prefix|bin|libexec/vexilor|share/vexilor|"
  "games|$games_build|/usr|games|lib/games/vexilor|share/games/vexilor|$E2E_WORK/xdg-data"
)
for layout in "${layouts[@]}"; do
  IFS='|' read -r name layout_build prefix launcher_dir program_dir data_dir xdg <<<"$layout"
  root=$E2E_WORK/root-$name
  if [ -n "$xdg" ]; then
    export XDG_DATA_HOME=$xdg
    folder=$xdg/vexilor
  else
    unset XDG_DATA_HOME
    folder=$E2E_WORK/home/.local/share/vexilor
  fi
  install_twice "$name" "$layout_build" "$root"
  check_installed_files "$name" "$root" "$prefix" "$launcher_dir" "$program_dir" "$data_dir"
  play_installed "$name" "$root" "$prefix" "$launcher_dir" "$data_dir" "$folder"
  echo "install ($name layout): ok"
done
