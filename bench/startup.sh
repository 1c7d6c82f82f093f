#!/usr/bin/env bash
# Start-up time and memory of build/zumivo next to two other desktop
# calculators (galculator, GTK; xcalc, Xt), in a private Xvfb.
#
# For each run: time from exec to the program's window being mapped (polled
# with xdotool), and the resident memory (VmRSS) half a second after that.
# The programs take turns, run after run, so that a disturbance of the
# machine hits all of them alike.  Prints the medians and the ratios
# zumivo / galculator.  Not part of the test suite.
#
#   bench/startup.sh [RUNS]          # default 9 runs each
set -uo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-9}
ZUMIVO=${ZUMIVO:-build/zumivo}
for tool in Xvfb xdotool galculator xcalc; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 2; }
done
[ -x "$ZUMIVO" ] || { echo "no program at $ZUMIVO: build it first"; exit 2; }

XVFB_PID= RUN_PID=
HOME_DIR=$(mktemp -d)  # galculator writes its settings there, not into ours
cleanup() {
  for pid in $RUN_PID $XVFB_PID; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then export DISPLAY=":$n"; break; fi
done
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR=$HOME_DIR

# name: program, window title (anchored regular expression)
declare -A COMMAND=([zumivo]="$ZUMIVO" [galculator]=galculator [xcalc]=xcalc)
declare -A TITLE=([zumivo]='^Zumivo$' [galculator]='^galculator$' [xcalc]='^Calculator$')
NAMES=(zumivo galculator xcalc)
declare -A TIMES MEMORY

# One run: prints "milliseconds-to-window rss-kilobytes".
measure() {
  local name=$1 start_ns shown_ns rss
  start_ns=$(date +%s%N)
  HOME=$HOME_DIR ${COMMAND[$name]} >/dev/null 2>&1 &
  RUN_PID=$!
  for _ in $(seq 2000); do  # bounded: gives up after some 10 s
    xdotool search --onlyvisible --name "${TITLE[$name]}" >/dev/null 2>&1 && break
    sleep 0.002
  done
  shown_ns=$(date +%s%N)
  sleep 0.5
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$RUN_PID/status")
  kill "$RUN_PID" 2>/dev/null
  wait "$RUN_PID" 2>/dev/null
  RUN_PID=
  echo "$(( (shown_ns - start_ns) / 1000000 )) $rss"
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

for name in "${NAMES[@]}"; do measure "$name" >/dev/null; done  # warm the caches
for run in $(seq "$RUNS"); do
  for name in "${NAMES[@]}"; do
    read -r ms kb < <(measure "$name")
    TIMES[$name]+="$ms "
    MEMORY[$name]+="$kb "
  done
done

printf '%-11s %18s %18s\n' program "start-up ms (med)" "RSS kB (med)"
declare -A MED_T MED_M
for name in "${NAMES[@]}"; do
  MED_T[$name]=$(median <<<"${TIMES[$name]}")
  MED_M[$name]=$(median <<<"${MEMORY[$name]}")
  printf '%-11s %18s %18s   runs: %s\n' "$name" "${MED_T[$name]}" "${MED_M[$name]}" "${TIMES[$name]}"
done
awk -v t="${MED_T[zumivo]}" -v g="${MED_T[galculator]}" -v m="${MED_M[zumivo]}" -v n="${MED_M[galculator]}" \
  'BEGIN { printf "zumivo/galculator: start-up %.2f, memory %.2f\n", t / g, m / n }'
