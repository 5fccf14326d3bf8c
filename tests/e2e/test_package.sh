#!/usr/bin/env bash
# The Debian packages, built with Debian's tools from debian/: scripts/package builds them, with
# the unit and integration tests in dh_auto_test and no end-to-end one; dpkg-buildpackage by
# hand, with nocheck, in another folder, gives the same bytes, and DEBFULLNAME/DEBEMAIL change
# the maintainer and nothing else. The files' times are the changelog's, the release's date
# the project's. vexilor-data holds the data, for every architecture, names the soundfont its
# patches.dat is made from, and vexilor depends on it at its exact version. lintian finds no
# error or warning, appstreamcli and desktop-file-validate accept its metadata and desktop
# entry, and the debug symbols are the program's. The release tarball, with a -1 revision
# added, builds as a 3.0 (quilt) source package that lintian passes too. apt-get installs
# the packages on this machine; the launcher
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
  /usr/share/doc/vexilor /usr/share/doc/vexilor-data /usr/share/applications/vexilor.desktop; do
  if [ -e "$path" ] || dpkg-query -W -f='${Status}' vexilor vexilor-data 2>/dev/null | grep -q ' installed'; then
    echo "skipped: Vexilor is installed on this machine already; the test will not replace it"
    exit $SKIPPED
  fi
done

e2e_setup "$1"
# The builds take the jobs DEB_BUILD_OPTIONS's parallel= names, or one for each processor.
jobs=$(sed -n 's/.*\bparallel=\([0-9][0-9]*\).*/\1/p' <<<"${DEB_BUILD_OPTIONS:-}")
jobs=${jobs:-$(nproc)}
installed=
purge() {
  [ -n "$installed" ] || return 0
  "${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=120 vexilor vexilor-data >"$E2E_WORK/purge.txt" 2>&1
  installed=
}
trap 'purge; e2e_cleanup' EXIT

version=$(sed -n 's/^project(vexilor VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
release_date=$(sed -n 's/^set(VEXILOR_RELEASE_DATE \([0-9-]*\))$/\1/p' "$source_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)
names=("vexilor_${version}_$arch.deb" "vexilor-data_${version}_all.deb" "vexilor-dbgsym_${version}_$arch.deb")
deb=$E2E_WORK/${names[0]}
data_deb=$E2E_WORK/${names[1]}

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
(cd "$by_hand" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b) \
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
DEBFULLNAME="Ana O'Brien" DEBEMAIL=ana@example.net DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
  VEXILOR_PACKAGE_BUILD=$E2E_WORK/build-packager "$source_dir/scripts/package" "$packager" \
  >"$E2E_WORK/packager.txt" 2>&1 || e2e_fail "scripts/package failed: $(tail -20 "$E2E_WORK/packager.txt")"
[ "$(dpkg-deb -f "$packager/${names[0]}" Maintainer)" = "Ana O'Brien <ana@example.net>" ] ||
  e2e_fail "the packager's package is maintained by $(dpkg-deb -f "$packager/${names[0]}" Maintainer)"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "The Vexilor team <vexilor@example.org>" ] ||
  e2e_fail "without DEBFULLNAME and DEBEMAIL the maintainer is $(dpkg-deb -f "$deb" Maintainer)"
for name in "${names[@]:0:2}"; do
  cmp -s <(dpkg-deb --fsys-tarfile "$E2E_WORK/$name") <(dpkg-deb --fsys-tarfile "$packager/$name") ||
    e2e_fail "the packager's $name holds other files"
done

# Every tag lintian gives at warning level or above fails the test.
lintian --fail-on error,warning "$deb" "$data_deb" >"$E2E_WORK/lintian.txt" 2>&1 ||
  e2e_fail "lintian: $(cat "$E2E_WORK/lintian.txt")"
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in liballegro4.4 libasound2; do
  [[ "$depends" == *"$wanted ("* ]] || e2e_fail "the package does not depend on $wanted: $depends"
done
[[ ", $depends," == *", vexilor-data (= $version),"* ]] ||
  e2e_fail "the package does not depend on vexilor-data $version exactly: $depends"
soundfont=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' timgm6mb-soundfont)
for field in "Architecture: all" "Multi-Arch: foreign" "Built-Using: $soundfont"; do
  [ "$(dpkg-deb -f "$data_deb" "${field%%: *}")" = "${field#*: }" ] ||
    e2e_fail "vexilor-data's ${field%%: *} is not ${field#*: }: $(dpkg-deb -f "$data_deb")"
done
# What each package holds; the data are the data package's alone.
game_files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
data_files=$(dpkg-deb -c "$data_deb" | awk '{ print $6 }')
for file in vexilor.dat patches.dat allegro.cfg; do
  grep -qx "./usr/share/games/vexilor/$file" <<<"$data_files" || e2e_fail "vexilor-data has no $file"
done
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  grep -qx "./usr/share/icons/hicolor/$size/apps/vexilor.png" <<<"$data_files" ||
    e2e_fail "vexilor-data has no $size icon"
done
grep -qx "./usr/share/icons/hicolor/scalable/apps/vexilor.svg" <<<"$data_files" ||
  e2e_fail "vexilor-data has no scalable icon"
! grep -e '\.dat$' -e '/icons/' <<<"$game_files" || e2e_fail "the game's package carries data"
grep -qx "./usr/lib/games/vexilor/vexilor" <<<"$game_files" || e2e_fail "the game's package has no program"
contents=$E2E_WORK/contents
mkdir "$contents"
dpkg-deb -x "$deb" "$contents"
dpkg-deb -x "$data_deb" "$contents"
grep -qx "patches = /usr/share/games/vexilor/patches.dat" "$contents/usr/share/games/vexilor/allegro.cfg" ||
  e2e_fail "the installed allegro.cfg does not name the installed patches.dat"
guide=$contents/usr/share/doc/vexilor/README.md
grep -q "^# Vexilor $version: the players' guide" "$guide" && ! grep -q -e "scripts/" -e cmake "$guide" ||
  e2e_fail "the README in /usr/share/doc/vexilor is not the players' guide"
cmp -s "$contents/usr/share/doc/vexilor/NEWS.md" "$source_dir/NEWS.md" || e2e_fail "NEWS.md is not installed"
appstreamcli validate --pedantic --no-net "$contents/usr/share/metainfo/org.vexilor.vexilor.metainfo.xml" \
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

# The files are of the newest changelog entry's time; the manual page and the release are of
# the project's release date.
epoch=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)
grep -q "<release version=\"$version\" date=\"$release_date\">" \
  "$contents/usr/share/metainfo/org.vexilor.vexilor.metainfo.xml" ||
  e2e_fail "the metainfo's release is not of $release_date"
zcat "$contents/usr/share/man/man6/vexilor.6.gz" >"$E2E_WORK/vexilor.6"
grep -q "^\.TH VEXILOR 6 \"$release_date\"" "$E2E_WORK/vexilor.6" || e2e_fail "the manual page is not dated $release_date"
for package in "$deb" "$data_deb"; do
  other_times=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time | grep -vF " $(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S') " || true)
  [ -z "$other_times" ] || e2e_fail "files not of the changelog's time in $package: $other_times"
done

# The debug symbols are those of the program shipped.
build_id=$(readelf -n "$contents/usr/lib/games/vexilor/vexilor" | sed -n 's/.*Build ID: //p')
[ -n "$build_id" ] || e2e_fail "the program has no build id"
dpkg-deb -c "$E2E_WORK/${names[2]}" >"$E2E_WORK/debug-symbols.txt"
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" "$E2E_WORK/debug-symbols.txt" ||
  e2e_fail "the debug symbols are not the program's ($build_id): $(cat "$E2E_WORK/debug-symbols.txt")"

# As a distribution takes it: the release tarball as the original source, debian/ beside it
# with a revision of the distribution's own, a 3.0 (quilt) source package and its binaries.
quilt=$E2E_WORK/quilt
mkdir "$quilt"
tarball=$("$source_dir/scripts/release" "$quilt" "$(git -C "$source_dir" stash create)") ||
  e2e_fail "scripts/release failed"
cp "$tarball" "$quilt/vexilor_$version.orig.tar.xz"
tar -C "$quilt" -xJf "$tarball"
unpacked=$quilt/vexilor-$version
[ ! -e "$unpacked/debian" ] || e2e_fail "the release tarball carries debian/"
git -C "$source_dir" ls-files -z debian | while IFS= read -r -d '' file; do
  if [ -e "$source_dir/$file" ]; then printf '%s\0' "$file"; fi
done | tar -C "$source_dir" --null -T - -cf - | tar -C "$unpacked" -xf -
echo "3.0 (quilt)" >"$unpacked/debian/source/format"
# The distribution's history starts with its own first upload, a day after the native one.
{
  printf 'vexilor (%s-1) unstable; urgency=medium\n\n  * Packaged from the release tarball.\n\n' "$version"
  printf ' -- %s  %s\n' "$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")" \
    "$(date -u -R -d "@$(($(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp) + 86400))")"
} >"$unpacked/debian/changelog"
(cd "$unpacked" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc) \
  >"$E2E_WORK/quilt.txt" 2>&1 || e2e_fail "the quilt package does not build: $(tail -20 "$E2E_WORK/quilt.txt")"
dsc=$quilt/vexilor_$version-1.dsc
grep -qx "Format: 3.0 (quilt)" "$dsc" && grep -qx "Version: $version-1" "$dsc" ||
  e2e_fail "the source package is not $version-1 in 3.0 (quilt): $(cat "$dsc")"
cmp -s "$tarball" "$quilt/vexilor_$version.orig.tar.xz" || e2e_fail "dpkg-source changed the original tarball"
[[ ", $(dpkg-deb -f "$quilt/vexilor_$version-1_$arch.deb" Depends)," == *", vexilor-data (= $version-1),"* ]] ||
  e2e_fail "the -1 package does not depend on vexilor-data $version-1"
# A first upload closes the distribution's request-for-packaging bug, which is its packager's
# to file and name; upstream has none to give.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
  "$quilt/vexilor_$version-1_$arch.changes" >"$E2E_WORK/lintian-quilt.txt" 2>&1 ||
  e2e_fail "lintian on the quilt packages: $(cat "$E2E_WORK/lintian-quilt.txt")"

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
  -o DPkg::Lock::Timeout=120 "$deb" "$data_deb" >"$E2E_WORK/install.txt" 2>&1 ||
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
[ -z "$(dpkg-query -W -f='${Status}' vexilor vexilor-data 2>/dev/null | grep ' installed')" ] ||
  e2e_fail "a package is still installed: $(cat "$E2E_WORK/purge.txt")"
while read -r path; do
  grep -qxF "$path" "$E2E_WORK/there-before.txt" && continue
  [ ! -e "$path" ] && [ ! -L "$path" ] || e2e_fail "$path is left after the purge"
done <"$E2E_WORK/package-paths.txt"
listing >"$E2E_WORK/after.txt"
diff "$E2E_WORK/before.txt" "$E2E_WORK/after.txt" >&2 || e2e_fail "the purge left files of the game"
echo "package: ok"
