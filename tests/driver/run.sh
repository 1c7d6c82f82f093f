#!/usr/bin/env bash
# The built conformance driver, through its standard input and output: one
# answer line per request line, bad lines answered and survived, the
# session's state kept from line to line, and a clean end at end of input.
# What each request answers is listed in the unit tests (BatchSessionTest).
# Usage: run.sh PATH/TO/zumivo-batch
set -uo pipefail
driver="$1"

requests=$(cat <<'REQ'
read 2020313200
stroke 97
stroke 98
nonsense here
stroke 107
stroke 39
stroke 39
REQ
)
expected=$(cat <<'OUT'
4028000000000000
31 Sum=0000000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0
3132 Sum=0000000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=0 Op=0
error: unknown request 'nonsense'
3132 Sum=4028000000000000 Entry=4028000000000000 Last=4028000000000000 Shown=1 Op=0
3132 Sum=4028000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=1 Op=9
30 Sum=0000000000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=0
OUT
)

failed=0
actual=$(printf '%s\n' "$requests" | "$driver")
status=$?
if [ "$status" -ne 0 ]; then
  echo "driver exited with $status"
  failed=1
fi
if [ "$actual" != "$expected" ]; then
  echo "answers differ:"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
  failed=1
fi

# Answers come one at a time, before the next request is written: a
# coprocess that waits for each answer would hang if they were buffered.
coproc DRIVER { "$driver"; }
# Bash forgets DRIVER_PID once the coprocess has ended: keep it now.
driver_pid=$DRIVER_PID
for request in "stroke 101" "stroke 107"; do
  printf '%s\n' "$request" >&"${DRIVER[1]}"
  if ! IFS= read -r -t 10 answer <&"${DRIVER[0]}"; then
    echo "no answer to '$request' while the driver's input is still open"
    failed=1
    break
  fi
done
exec {DRIVER[1]}>&-
wait "$driver_pid" 2>/dev/null
[ "${answer:-}" = "35 Sum=4014000000000000 Entry=4014000000000000 Last=4014000000000000 Shown=1 Op=0" ] ||
  { echo "unexpected answer: ${answer:-}"; failed=1; }

# Garbage in: every request line, whatever its bytes, gets one answer, and
# every answer is a single line of printable ASCII (no CR, form feed, NEL,
# U+2028 or broken UTF-8 that would split or garble it for a reader).
garbage=$(mktemp)
answers=$(mktemp)
trap 'rm -f "$garbage" "$answers"' EXIT
head -c 2000000 /dev/urandom >"$garbage"
"$driver" <"$garbage" >"$answers"
status=$?
requests_sent=$(tr -cd '\n' <"$garbage" | wc -c)
# a last line without its line break is a request too
[ "$(tail -c 1 "$garbage" | od -An -tx1 | tr -d ' ')" != 0a ] && requests_sent=$((requests_sent + 1))
answered=$(wc -l <"$answers")
if [ "$status" -ne 0 ] || [ "$answered" -ne "$requests_sent" ]; then
  echo "garbage: $requests_sent requests, $answered answer lines, exit $status"
  failed=1
fi
if LC_ALL=C grep -q '[^ -~]' "$answers"; then
  echo "garbage: answers hold bytes outside printable ASCII, for instance:"
  LC_ALL=C grep -a -n -m 3 '[^ -~]' "$answers" | cat -v
  failed=1
fi

exit "$failed"
