#!/usr/bin/env bash
# The program's command line, run with no display at all: --help and
# --version answer on standard output and exit 0, anything else prints the
# usage on standard error and exits 2, and none of them opens a window.
#
#   tests/cli/run.sh PROGRAM VERSION
set -uo pipefail
PROGRAM=$1
VERSION=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
OUT=$(mktemp) ERR=$(mktemp)
trap 'rm -f "$OUT" "$ERR"' EXIT

FAILED=0
fail() { FAILED=$((FAILED + 1)); echo "not ok - $1: $2"; }

# arguments | exit code | standard output (grep -x pattern, or "" for none) | standard error (grep pattern, or "" for none)
while IFS='|' read -r args code out err; do
  read -ra argv <<<"$args"
  timeout 20 "$PROGRAM" "${argv[@]}" >"$OUT" 2>"$ERR"
  got=$?
  name="zumivo $args"
  [ "$got" -eq "$code" ] || fail "$name" "exit code $got, expected $code"
  if [ -z "$out" ]; then
    [ -s "$OUT" ] && fail "$name" "unexpected output: $(head -c 200 "$OUT")"
  else
    grep -qx -- "$out" "$OUT" || fail "$name" "no line '$out' in the output: $(head -c 200 "$OUT")"
  fi
  if [ -z "$err" ]; then
    [ -s "$ERR" ] && fail "$name" "unexpected error output: $(head -c 200 "$ERR")"
  else
    grep -q -- "$err" "$ERR" || fail "$name" "no '$err' on standard error: $(head -c 200 "$ERR")"
    grep -q -- "^Usage: zumivo \[options\]" "$ERR" || fail "$name" "no usage on standard error"
  fi
  echo "ran - $name"
done <<EOF_CASES
--help|0|Usage: zumivo \[options\]|
-h|0|  -v, --version *Show the version and exit.|
--version|0|Zumivo ${VERSION//./\\.}|
-v|0|Zumivo ${VERSION//./\\.}|
--bogus|2||Unknown option 'bogus'
-x|2||Unknown option 'x'
--version=1|2||Unexpected value after '--version'
--help-all|2||Unknown option .help-all.
tape.txt|2||Unexpected argument 'tape.txt'
tape.txt --bogus|2||Unknown option 'bogus'
--help --bogus|2||Unknown option 'bogus'
--tape --help|0| *--tape *Start with the tape shown\.|
--tape=1|2||Unexpected value after '--tape'
EOF_CASES

# --version prints exactly one line.
[ "$(timeout 20 "$PROGRAM" --version)" == "Zumivo $VERSION" ] || fail "zumivo --version" "not exactly 'Zumivo $VERSION'"

echo "$FAILED failed"
[ "$FAILED" -eq 0 ]
