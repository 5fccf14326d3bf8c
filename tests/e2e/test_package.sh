#!/usr/bin/env bash
# The Debian package, built with Debian's tools from debian/: scripts/package builds it, with
# the unit and integration tests in dh_auto_test and no end-to-end one; dpkg-buildpackage by
# hand, with nocheck, in another folder, gives the same bytes, and DEBFULLNAME/DEBEMAIL change
# the maintainer and nothing else. Every date is the changelog's. lintian finds no error or
# warning, appstreamcli and desktop-file-validate accept its metadata and desktop entry, and
# the debug symbols are the program's. apt-get installs it on this machine; the launcher
# answers --version and refuses an unknown option without a display, and the Games menu's
# entry starts the installed game under Xvfb in a window of class "vexilor", which plays a
# game and quits; then the package is purged and nothing of it is left. It needs root, and
# never touches a machine where the game is installed already.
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

version=$(sed -n 's/^project(vexilor VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)
names=("vexilor_${version}_$arch.deb" "vexilor-dbgsym_${version}_$arch.deb")
deb=$E2E_WORK/${names[0]}

# The README's command, with the tests.
VEXILOR_PACKAGE_BUILD=$E2E_WORK/build-package "$source_dir/scripts/package" "$E2E_WORK" >"$E2E_WORK/package.txt" 2>&1 ||
  e2e_fail "scripts/package failed: $(tail -20 "$E2E_WORK/package.txt")"
[ "$(tail -n 1 "$E2E_WORK/package.txt")" = "$deb" ] || e2e_fail "scripts/package printed: $(tail -n 1 "$E2E_WORK/package.txt")"
for name in "${names[@]}"; do
  [ -f "$E2E_WORK/$name" ] || e2e_fail "no $name: $(ls "$E2E_WORK")"
done
# ctest's closing summary, one line for each label it ran.
labels=$(sed -n '/^Label Time Summary:$/,/^$/p' "$E2E_WORK/package.txt" | sed -n 's/^\([a-z0-9]*\) *=.*/\1/p' | sort | tr '\n' ' ')
[ "$labels" = "integration unit " ] || e2e_fail "dh_auto_test ran the labels: ${labels:-none}"
grep -q "^100% tests passed" "$E2E_WORK/package.txt" || e2e_fail "dh_auto_test did not pass every test"

# By hand, as the README says, without the tests, in a folder of another name and depth.
by_hand=$E2E_WORK/by/hand/vexilor
mkdir -p "$by_hand"
git -C "$source_dir" ls-files -z | while IFS= read -r -d '' file; do
  if [ -e "$source_dir/$file" ] || [ -L "$source_dir/$file" ]; then printf '%s\0' "$file"; fi
done | tar -C "$source_dir" --null -T - -cf - | tar -C "$by_hand" -xf -
(cd "$by_hand" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
  >"$E2E_WORK/by-hand.txt" 2>&1 || e2e_fail "dpkg-buildpackage failed: $(tail -20 "$E2E_WORK/by-hand.txt")"
! grep -q "^Label Time Summary:" "$E2E_WORK/by-hand.txt" || e2e_fail "nocheck ran the tests"
for name in "${names[@]}"; do
  if ! cmp -s "$E2E_WORK/$name" "$E2E_WORK/by/hand/$name"; then
    diffoscope --text "$E2E_WORK/diffoscope.txt" "$E2E_WORK/$name" "$E2E_WORK/by/hand/$name" >/dev/null 2>&1 || true
    e2e_fail "two builds of $name differ: $(head -c 3000 "$E2E_WORK/diffoscope.txt")"
  fi
done

# A packager's name and address; the files are the same.
packager=$E2E_WORK/packager
DEBFULLNAME="Ana O'Brien" DEBEMAIL=ana@example.net DEB_BUILD_OPTIONS=nocheck \
  VEXILOR_PACKAGE_BUILD=$E2E_WORK/build-packager "$source_dir/scripts/package" "$packager" \
  >"$E2E_WORK/packager.txt" 2>&1 || e2e_fail "scripts/package failed: $(tail -20 "$E2E_WORK/packager.txt")"
[ "$(dpkg-deb -f "$packager/${names[0]}" Maintainer)" = "Ana O'Brien <ana@example.net>" ] ||
  e2e_fail "the packager's package is maintained by $(dpkg-deb -f "$packager/${names[0]}" Maintainer)"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "The Vexilor team <vexilor@example.org>" ] ||
  e2e_fail "without DEBFULLNAME and DEBEMAIL the maintainer is $(dpkg-deb -f "$deb" Maintainer)"
cmp -s <(dpkg-deb --fsys-tarfile "$deb") <(dpkg-deb --fsys-tarfile "$packager/${names[0]}") ||
  e2e_fail "the packager's package holds other files"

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
grep -qx "StartupWMClass=vexilor" "$contents/usr/share/applications/vexilor.desktop" ||
  e2e_fail "the desktop entry names no window class"

# The licence, in Debian's machine-readable form and in the metainfo.
copyright=$contents/usr/share/doc/vexilor/copyright
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
  grep -qx "License: GPL-2+" "$copyright" || e2e_fail "the copyright file: $(head -20 "$copyright")"
grep -q "<project_license>GPL-2.0-or-later</project_license>" \
  "$contents/usr/share/metainfo/org.vexilor.vexilor.metainfo.xml" || e2e_fail "the metainfo names no licence"

# Every date is the newest changelog entry's: the files', the manual page's, the release's.
epoch=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)
day=$(date -u -d "@$epoch" +%Y-%m-%d)
grep -q "<release version=\"$version\" date=\"$day\">" \
  "$contents/usr/share/metainfo/org.vexilor.vexilor.metainfo.xml" || e2e_fail "the metainfo's release is not of $day"
zcat "$contents/usr/share/man/man6/vexilor.6.gz" >"$E2E_WORK/vexilor.6"
grep -q "^\.TH VEXILOR 6 \"$day\"" "$E2E_WORK/vexilor.6" || e2e_fail "the manual page is not dated $day"
other_times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | grep -vF " $(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S') " || true)
[ -z "$other_times" ] || e2e_fail "files not of the changelog's time: $other_times"

# The debug symbols are those of the program shipped.
build_id=$(readelf -n "$contents/usr/lib/games/vexilor/vexilor" | sed -n 's/.*Build ID: //p')
[ -n "$build_id" ] || e2e_fail "the program has no build id"
dpkg-deb -c "$E2E_WORK/${names[1]}" >"$E2E_WORK/debug-symbols.txt"
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" "$E2E_WORK/debug-symbols.txt" ||
  e2e_fail "the debug symbols are not the program's ($build_id): $(cat "$E2E_WORK/debug-symbols.txt")"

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

# The launcher passes its arguments on; these answers need no display.
answer=$(HOME=$E2E_WORK/home /usr/games/vexilor --version 2>&1) ||
  e2e_fail "the installed vexilor --version failed: $answer"
[ "$(head -n 1 <<<"$answer")" = "vexilor $version" ] || e2e_fail "the installed vexilor --version: $answer"
status=0
HOME=$E2E_WORK/home /usr/games/vexilor --bogus >"$E2E_WORK/bogus.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] || e2e_fail "the installed vexilor --bogus ended with $status: $(cat "$E2E_WORK/bogus.txt")"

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
window=$(xdotool search --onlyvisible --name '^vexilor$' | head -n 1)
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "vexilor", "vexilor"' ] || e2e_fail "the installed game's window: $class"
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
