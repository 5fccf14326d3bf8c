#!/usr/bin/env bash
# The soak refuses a count of games that is not a whole number of at least one, with its
# usage line and a non-zero status, before it makes its temporary folder.
set -euo pipefail
soak=$1
datafile=$2
tmp=$(mktemp -d /tmp/vexilor-soak-counts.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/tmpdir"
for count in 0 -1 abc 3x "" 2.5 99999999999; do
  set +e
  TMPDIR=$tmp/tmpdir timeout 60 "$soak" --datafile "$datafile" --games "$count" \
    >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: --games '$count' ended with $status" >&2
    exit 1
  fi
  grep -q "^usage: " "$tmp/err" || { echo "FAIL: --games '$count' said no usage: $(cat "$tmp/err")" >&2; exit 1; }
  [ -z "$(ls -A "$tmp/tmpdir")" ] || { echo "FAIL: --games '$count' left $(ls -A "$tmp/tmpdir")" >&2; exit 1; }
done
echo "soak counts: ok"
