#!/usr/bin/env bash
# The built conformance driver, through its standard input and output: one
# answer line per request line, bad lines answered and survived, the
# session's state kept from line to line, and a clean end at end of input.
# Usage: run.sh PATH/TO/zumivo-batch
set -uo pipefail
driver="$1"

requests=$(cat <<'REQ'
format 40934a456d5cfaad
read 2020313200
stroke 97
stroke 98
nonsense here
stroke 107
stroke 39
stroke 39
separators . ,
format 4093490000000000
read
REQ
)
expected=$(cat <<'OUT'
1,234.56780000000003
4028000000000000
31 Sum=0000000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0
3132 Sum=0000000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=0 Op=0
error: unknown request 'nonsense'
3132 Sum=4028000000000000 Entry=4028000000000000 Last=4028000000000000 Shown=1 Op=0
3132 Sum=4028000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=1 Op=9
30 Sum=0000000000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=0
ok
1.234,25
0000000000000000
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
# Bash forgets DRIVER_PID once the coprocess has ended, which can happen
# before the wait below.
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

exit "$failed"
