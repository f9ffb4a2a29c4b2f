#!/usr/bin/env bash
# The game's command line: bad lines print usage and exit 2; a headless autoplay run exits 0 with
# its one summary line.
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail=0
expect_usage() {
  local out code
  out=$("$game" "$@" --data-dir "$data" 2>&1); code=$?
  if [[ $code -ne 2 || "$out" != *"usage: pebblix"* ]]; then
    echo "FAIL: '$*' gave exit $code: $out"; fail=1
  fi
}
expect_usage --bogus
expect_usage --seed nope
expect_usage --autoplay
expect_usage --screenshot shot.png
expect_usage --language klingon
expect_usage --headless --screenshot shot.png --at 1
out=$("$game" --headless --scene Nope --data-dir "$data" 2>&1); code=$?
if [[ $code -ne 2 || "$out" != *"LoadingScene"* ]]; then echo "FAIL: unknown scene gave $code: $out"; fail=1; fi
out=$("$game" --headless --data-dir "$data" --autoplay 2 --seed 3 2>/dev/null); code=$?
if [[ $code -ne 0 || $(printf '%s\n' "$out" | wc -l) -ne 1 || "$out" != scene=* ]]; then
  echo "FAIL: autoplay gave $code: $out"; fail=1
fi
out=$("$game" --help); code=$?
if [[ $code -ne 0 || "$out" != *"--autoplay SECONDS"* ]]; then echo "FAIL: --help gave $code"; fail=1; fi
exit $fail
