#!/usr/bin/env bash
# The Debian package: scripts/package builds it from the source tree; lintian finds no error
# or warning in it, and appstreamcli and desktop-file-validate accept its metadata and desktop
# entry. apt-get installs it on this machine, the Games menu's entry starts the installed game
# under Xvfb, which plays a game and quits; then the package is purged and nothing of it is
# left. It needs root, and never touches a machine where the game is installed already.
source "$(dirname "$0")/lib.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The status ctest reads as skipped.
SKIPPED=77

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || { echo "skipped: installing the package needs root or sudo"; exit $SKIPPED; }
  sudo=(sudo -n)
fi
for path in /usr/games/vexilor /usr/lib/games/vexilor /usr/share/games/vexilor \
  /usr/share/doc/vexilor /usr/share/applications/vexilor.desktop; do
  if [ -e "$path" ] || dpkg-query -W -f='${Status}' vexilor 2>/dev/null | grep -q ' installed'; then
    echo "skipped: Vexilor is installed on this machine already; the test will not replace it"
    exit $SKIPPED
  fi
done

e2e_setup "$1"
installed=
purge() {
  [ -n "$installed" ] || return 0
  "${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=120 vexilor >"$E2E_WORK/purge.txt" 2>&1
  installed=
}
trap 'purge; e2e_cleanup' EXIT

VEXILOR_PACKAGE_BUILD=$E2E_WORK/build-package "$source_dir/scripts/package" "$E2E_WORK" >"$E2E_WORK/package.txt" 2>&1 ||
  e2e_fail "scripts/package failed: $(tail -20 "$E2E_WORK/package.txt")"
version=$(sed -n 's/^project(vexilor VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
deb=$E2E_WORK/vexilor_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || e2e_fail "no $(basename "$deb"): $(ls "$E2E_WORK")"

# Every tag lintian gives at warning level or above fails the test.
lintian --fail-on error,warning "$deb" >"$E2E_WORK/lintian.txt" 2>&1 ||
  e2e_fail "lintian: $(cat "$E2E_WORK/lintian.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in liballegro4.4 libasound2; do
  [[ "$depends" == *"$wanted ("* ]] || e2e_fail "the package does not depend on $wanted: $depends"
done
contents=$E2E_WORK/contents
mkdir "$contents"
dpkg-deb -x "$deb" "$contents"
appstreamcli validate --no-net "$contents/usr/share/metainfo/org.vexilor.vexilor.metainfo.xml" \
  >"$E2E_WORK/appstream.txt" 2>&1 || e2e_fail "appstreamcli: $(cat "$E2E_WORK/appstream.txt")"
desktop-file-validate "$contents/usr/share/applications/vexilor.desktop" ||
  e2e_fail "the desktop entry does not validate"

# What the machine has before the package comes: the package's own paths that are there
# already (/usr and the like), and every name of the game's.
(cd "$contents" && find . -mindepth 1 | sed 's|^\.||') >"$E2E_WORK/package-paths.txt"
while read -r path; do
  if [ -e "$path" ]; then echo "$path"; fi
done <"$E2E_WORK/package-paths.txt" >"$E2E_WORK/there-before.txt"
listing() {
  find /usr /etc /var/lib/dpkg/info -xdev -name '*vexilor*' 2>/dev/null | LC_ALL=C sort
}
listing >"$E2E_WORK/before.txt"

installed=yes
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb" >"$E2E_WORK/install.txt" 2>&1 ||
  e2e_fail "apt-get install failed: $(tail -20 "$E2E_WORK/install.txt")"
session_path=/usr/local/bin:/usr/bin:/bin:/usr/games
[ "$(PATH=$session_path command -v vexilor)" = /usr/games/vexilor ] ||
  e2e_fail "no vexilor command in /usr/games"
entry=/usr/share/applications/vexilor.desktop
grep -qx 'Categories=Game;ArcadeGame;' "$entry" || e2e_fail "the desktop entry is not in the Games menu"
man -w vexilor | grep -qx /usr/share/man/man6/vexilor.6.gz || e2e_fail "man does not find the page"

# The menu entry's command, from the PATH a Debian session has; the player's own
# configuration, made in advance, asks for a window, and sound goes to a null device.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
folder=$E2E_WORK/home/.local/share/vexilor
mkdir -p "$folder"
sed 's/^# \(\[graphics\]\|gfx_card = XWIN\)$/\1/' /usr/share/games/vexilor/allegro.cfg >"$folder/allegro.cfg"
grep -qx "gfx_card = XWIN" "$folder/allegro.cfg" || e2e_fail "no window switch in the installed allegro.cfg"
printf 'pcm.!default { type null }\n' >"$E2E_WORK/home/.asoundrc"
e2e_start_x
(cd "$E2E_WORK" && HOME=$E2E_WORK/home PATH=$E2E_WORK/bin:$session_path \
  exec $exec_line >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
E2E_GAME_PID=$!
e2e_wait_title
e2e_skip_intro
e2e_wait "the installed game's menu" e2e_cursor_on 1
e2e_start_play "the installed game"
e2e_escape_to_title "installed"
e2e_quit_from_title "installed"
[ "$(readlink -f "$folder/vexilor.dat")" = /usr/share/games/vexilor/vexilor.dat ] ||
  e2e_fail "the player's folder does not lead to the installed datafile"

purge
[ -z "$(dpkg-query -W -f='${Status}' vexilor 2>/dev/null | grep ' installed')" ] ||
  e2e_fail "the package is still installed: $(cat "$E2E_WORK/purge.txt")"
while read -r path; do
  grep -qxF "$path" "$E2E_WORK/there-before.txt" && continue
  [ ! -e "$path" ] && [ ! -L "$path" ] || e2e_fail "$path is left after the purge"
done <"$E2E_WORK/package-paths.txt"
listing >"$E2E_WORK/after.txt"
diff "$E2E_WORK/before.txt" "$E2E_WORK/after.txt" >&2 || e2e_fail "the purge left files of the game"
echo "package: ok"
