#!/usr/bin/env bash
# Start-up of build/zumivo (the tape shown) with a kept tape of 1,000,000
# lines against start-up with none, in a private Xvfb: time from exec to the
# window being mapped (polled with xdotool), and the resident memory half a
# second after.  The two take turns, run after run.  Prints the medians and
# the ratio.  Not part of the test suite.
#
#   bench/kept_tape_startup.sh [RUNS] [LINES]    # default 9 runs, 1000000
set -uo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-9}
LINES=${2:-1000000}
ZUMIVO=${ZUMIVO:-build/zumivo}
MAKE=${JOURNAL_BENCH:-build/bench/journal_bench}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 2; }
done
[ -x "$ZUMIVO" ] && [ -x "$MAKE" ] || { echo "build zumivo and journal_bench first"; exit 2; }

XVFB_PID= RUN_PID=
WORK=$(mktemp -d)
cleanup() {
  for pid in $RUN_PID $XVFB_PID; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$WORK/none" "$WORK/runtime"
mkdir -p -m 0700 "$WORK/kept" "$WORK/kept/zumivo"
"$MAKE" --make "$WORK/kept/zumivo" "$LINES"
echo "kept tape: $LINES lines, $(stat -c %s "$WORK/kept/zumivo/tape.journal") bytes"

for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then export DISPLAY=":$n"; break; fi
done
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$WORK/runtime

# One run with the state folder under $WORK/$1: "milliseconds-to-window rss-kilobytes".
measure() {
  local start_ns shown_ns rss
  start_ns=$(date +%s%N)
  XDG_STATE_HOME=$WORK/$1 "$ZUMIVO" --tape >/dev/null 2>&1 &
  RUN_PID=$!
  for _ in $(seq 2000); do  # bounded: gives up after some 10 s
    xdotool search --onlyvisible --name '^Zumivo$' >/dev/null 2>&1 && break
    sleep 0.002
  done
  shown_ns=$(date +%s%N)
  sleep 0.5
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$RUN_PID/status")
  kill "$RUN_PID" 2>/dev/null
  wait "$RUN_PID" 2>/dev/null
  RUN_PID=
  echo "$(((shown_ns - start_ns) / 1000000)) $rss"
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

declare -A TIMES MEMORY
for name in none kept; do measure "$name" >/dev/null; done  # warm the caches
for run in $(seq "$RUNS"); do
  for name in none kept; do
    read -r ms kb < <(measure "$name")
    TIMES[$name]+="$ms "
    MEMORY[$name]+="$kb "
  done
done
declare -A MED_T MED_M
for name in none kept; do
  MED_T[$name]=$(median <<<"${TIMES[$name]}")
  MED_M[$name]=$(median <<<"${MEMORY[$name]}")
  printf '%-5s start-up %6s ms (median), RSS %7s kB   runs: %s\n' "$name" "${MED_T[$name]}" "${MED_M[$name]}" "${TIMES[$name]}"
done
awk -v k="${MED_T[kept]}" -v n="${MED_T[none]}" -v km="${MED_M[kept]}" -v nm="${MED_M[none]}" \
  'BEGIN { printf "kept %s lines / none: start-up %.2fx, memory +%.1f MB\n", "'"$LINES"'", k / n, (km - nm) / 1000 }'
