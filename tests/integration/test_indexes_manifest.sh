#!/usr/bin/env bash
# The build holds data/indexes.h and assets/manifest.txt to each other: the real pair passes,
# and two names swapped in the header, a name the header lacks and an object the manifest
# lacks each stop it with a line that names what disagrees.
set -u
source_dir=$1
work=$(mktemp -d /tmp/vexilor-indexes.XXXXXX)
trap 'rm -rf "$work"' EXIT
# check INDEXES MANIFEST: runs the build's check; what it said, on one line, in out.txt.
check() {
  local status=0
  cmake -DINDEXES="$1" -DMANIFEST="$2" -P "$source_dir/assets/check_indexes.cmake" \
    >"$work/raw.txt" 2>&1 || status=$?
  tr -s ' \n' ' ' <"$work/raw.txt" >"$work/out.txt"
  return "$status"
}
fail() {
  echo "FAIL: $*: $(cat "$work/out.txt")"
  exit 1
}
indexes=$source_dir/data/indexes.h
manifest=$source_dir/assets/manifest.txt
check "$indexes" "$manifest" || fail "the real files disagree"

sed -e 's/WALKER9_B = 32/WALKER9_B = 33/' -e 's/WALKER9_A = 33/WALKER9_A = 32/' "$indexes" \
  >"$work/swapped.h"
! check "$work/swapped.h" "$manifest" || fail "two names swapped pass"
grep -q "object 32 is WALKER9_B, which .* numbers 33" "$work/out.txt" || fail "the swap is not named"

sed 's/ WALKER9_B$/ WALKER_NINE_B/' "$manifest" >"$work/renamed.txt"
! check "$indexes" "$work/renamed.txt" || fail "a name the header lacks passes"
grep -q "WALKER_NINE_B, which .* does not name" "$work/out.txt" || fail "the unknown name is not said"

grep -v ' PAUSE_SOUND$' "$manifest" >"$work/short.txt"
! check "$indexes" "$work/short.txt" || fail "an object missing from the manifest passes"
grep -q "lists 81 objects" "$work/out.txt" || fail "the missing object is not counted"
echo "indexes and manifest: ok"
