#!/usr/bin/env bash
# The release tarball: scripts/release makes the same bytes twice, under another umask, time
# zone and locale, with a SHA-256 that checks; it holds every tracked file but those
# .gitattributes leaves out, in one folder vexilor-VERSION/, and no Debian packaging. Unpacked
# where no repository is, with git out of reach, it configures, builds and passes its unit
# tests, and names its version and release date as the clone does.
source "$(dirname "$0")/lib.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# The status ctest reads as skipped.
SKIPPED=77

git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "skipped: a release is made from a clone of the repository, and this is none"; exit $SKIPPED; }
e2e_setup "$1"

# The tree as it stands, uncommitted changes included, as a commit that no branch holds.
commit=$(git -C "$source_dir" stash create)
commit=${commit:-HEAD}
version=$(sed -n 's/^project(vexilor VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
release_date=$(sed -n 's/^set(VEXILOR_RELEASE_DATE \([0-9-]*\))$/\1/p' "$source_dir/CMakeLists.txt")
name=vexilor-$version

for run in first second; do
  mkdir "$E2E_WORK/$run"
done
(umask 022 && TZ=UTC LC_ALL=C "$source_dir/scripts/release" "$E2E_WORK/first" "$commit") \
  >"$E2E_WORK/release-first.txt" 2>&1 || e2e_fail "scripts/release: $(cat "$E2E_WORK/release-first.txt")"
(umask 077 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$source_dir/scripts/release" "$E2E_WORK/second" "$commit") \
  >"$E2E_WORK/release-second.txt" 2>&1 || e2e_fail "scripts/release: $(cat "$E2E_WORK/release-second.txt")"
tarball=$E2E_WORK/first/$name.tar.xz
[ "$(tail -n 1 "$E2E_WORK/release-first.txt")" = "$tarball" ] ||
  e2e_fail "scripts/release printed: $(cat "$E2E_WORK/release-first.txt")"
cmp "$tarball" "$E2E_WORK/second/$name.tar.xz" || e2e_fail "two releases of one commit differ"
(cd "$E2E_WORK/second" && sha256sum --check --strict "$name.tar.xz.sha256") >/dev/null ||
  e2e_fail "the SHA-256 does not check: $(cat "$E2E_WORK/second/$name.tar.xz.sha256")"

# Every path in one folder; the tracked files less those marked export-ignore.
tar -tJf "$tarball" | grep -v '/$' | LC_ALL=C sort >"$E2E_WORK/in-tarball.txt"
git -C "$source_dir" ls-tree -r --name-only "$commit" >"$E2E_WORK/tracked.txt"
# A folder marked export-ignore leaves out all it holds, so the folders are looked up too.
awk -F/ '{ path = ""; for (i = 1; i < NF; i++) { path = path $i; print path; path = path "/" } print }' \
  "$E2E_WORK/tracked.txt" | LC_ALL=C sort -u | git -C "$source_dir" check-attr --stdin export-ignore |
  sed -n 's/: export-ignore: set$//p' >"$E2E_WORK/ignored.txt"
awk -v top="$name/" 'NR == FNR { ignored[$0]; next }
  { path = ""; n = split($0, part, "/")
    for (i = 1; i <= n; i++) { path = path part[i]; if (path in ignored) next; path = path "/" }
    print top $0 }' "$E2E_WORK/ignored.txt" "$E2E_WORK/tracked.txt" | LC_ALL=C sort >"$E2E_WORK/wanted.txt"
diff "$E2E_WORK/wanted.txt" "$E2E_WORK/in-tarball.txt" >&2 ||
  e2e_fail "the tarball does not hold the tracked files less the export-ignored ones"
for left_out in debian/control .gitattributes .ci/run; do
  ! grep -qxF "$name/$left_out" "$E2E_WORK/in-tarball.txt" || e2e_fail "the tarball carries $left_out"
done

# Unpacked away from any repository, with a git that only tells on whoever calls it.
unpacked=$E2E_WORK/unpacked
mkdir -p "$unpacked" "$E2E_WORK/no-git"
tar -C "$unpacked" -xJf "$tarball"
cat >"$E2E_WORK/no-git/git" <<STUB
#!/bin/sh
echo "git \$*" >>"$E2E_WORK/git-calls.txt"
exit 127
STUB
chmod +x "$E2E_WORK/no-git/git"
build=$E2E_WORK/build
jobs=4
(
  export PATH=$E2E_WORK/no-git:$PATH GIT_CEILING_DIRECTORIES=$E2E_WORK
  cd "$unpacked/$name"
  cmake -S . -B "$build" -DBUILD_TESTING=ON &&
    cmake --build "$build" --parallel "$jobs" &&
    ctest --test-dir "$build" -L unit -j "$jobs" --output-on-failure
) >"$E2E_WORK/build.txt" 2>&1 || e2e_fail "the tarball does not build and pass: $(tail -30 "$E2E_WORK/build.txt")"
grep -q "^100% tests passed" "$E2E_WORK/build.txt" || e2e_fail "the unit tests did not all pass"
[ ! -e "$E2E_WORK/git-calls.txt" ] || e2e_fail "the build called git: $(cat "$E2E_WORK/git-calls.txt")"

answer=$("$build/vexilor" --version 2>&1) || e2e_fail "vexilor --version failed: $answer"
[ "$(head -n 1 <<<"$answer")" = "vexilor $version" ] || e2e_fail "the tarball's vexilor --version: $answer"
grep -q "<release version=\"$version\" date=\"$release_date\">" \
  "$build/packaging/org.vexilor.vexilor.metainfo.xml" || e2e_fail "the metainfo's newest release is not $version of $release_date"
grep -q "^\.TH VEXILOR 6 \"$release_date\" \"Vexilor $version\"" "$build/packaging/vexilor.6" ||
  e2e_fail "the manual page is not of $version and $release_date"
echo "release: ok"
