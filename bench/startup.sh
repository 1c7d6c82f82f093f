#!/usr/bin/env bash
# Start-up time and memory of build/zumivo next to a bare Qt 6 window (a
# menu bar, a text edit and a button: build/bench/bare_qt_window, built here
# when missing), on X11 (Xvfb) and on Wayland (weston inside Xvfb), then the
# cost of the start-up's own steps (build/bench/startup_steps).
#
# For each run: the time from exec to the window being shown, and the
# resident memory (VmRSS) half a second after that.  Shown: on X11, mapped
# (polled with xdotool); on Wayland, the first buffer attached to a surface
# (read from WAYLAND_DEBUG=client's trace, which both programs write alike).
# The two programs take turns, run after run, so that a disturbance of the
# machine hits both alike.  A client stays connected to the X server
# throughout (tests/e2e/lib.sh), as a desktop's window manager does: a bare
# server would reset after each run, and the next program would wait for
# it.  Both programs load Qt's default Wayland buffer integration (EGL),
# which the program keeps for its title bar.  Prints the medians and the ratios zumivo / bare window, and zumivo's
# memory on Wayland over its memory on X11.  Not part of the test suite.
#
#   bench/startup.sh [RUNS]                # default 9 runs each
#   ZUMIVO=/other/zumivo bench/startup.sh  # another build of the program
#   PLATFORMS=x11 bench/startup.sh         # one platform only
#   BASELINE=/other/zumivo bench/startup.sh  # an earlier build in the same turns
#   NO_STEPS=1 bench/startup.sh            # without the steps' costs
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
RUNS=${1:-9}
ZUMIVO=${ZUMIVO:-build/zumivo}
BARE=build/bench/bare_qt_window
STEPS=build/bench/startup_steps
PLATFORMS=${PLATFORMS:-x11 wayland}
[ -x "$ZUMIVO" ] || { echo "no program at $ZUMIVO: build it first"; exit 2; }
if [ ! -x "$BARE" ] || [ ! -x "$STEPS" ]; then
  cmake --build build --target bare_qt_window startup_steps >/dev/null || { echo "cannot build $BARE"; exit 2; }
fi

RUN_PID= READER_PID= STAMP=$(mktemp) HOME_DIR=$(mktemp -d)
cleanup() {
  for pid in $RUN_PID $READER_PID; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  e2e_stop_servers 2>/dev/null
  rm -rf "$STAMP" "$STAMP.pid" "$HOME_DIR"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# bare_ja: the bare window with Japanese menu captions, which load the same
# Japanese face as the program's menu (some 2 MB resident that a window
# showing only Latin text never loads).
declare -A COMMAND=([zumivo]="$ZUMIVO" [bare]="$BARE" [bare_ja]="$BARE --japanese")
declare -A TITLE=([zumivo]='^Zumivo$' [bare]='^Zumivo bare$' [bare_ja]='^Zumivo bare ja$')
NAMES=(zumivo bare bare_ja)
# Another build of the program, in the same turns (its ratio to the bare
# window printed beside this build's).
if [ -n "${BASELINE:-}" ]; then
  [ -x "$BASELINE" ] || { echo "no program at $BASELINE"; exit 2; }
  COMMAND[baseline]=$BASELINE
  TITLE[baseline]='^Zumivo$'
  NAMES+=(baseline)
fi

# One run: prints "milliseconds-to-shown rss-kilobytes".
measure() {
  local name=$1 start_ns shown_ns rss
  : >"$STAMP"
  start_ns=$(date +%s%N)
  if [ "$E2E_PLATFORM" == wayland ]; then
    # Stamps the first attached buffer, then reads on to the end, so that the
    # program never writes into a closed pipe.
    # (grep reads what has come, where awk may wait for a full buffer.)
    HOME=$HOME_DIR WAYLAND_DEBUG=client sh -c 'echo $$ >"$1.pid"; exec $2' - "$STAMP" "${COMMAND[$name]}" 2>&1 >/dev/null |
      { grep -q -m1 'attach(wl_buffer@' && date +%s%N >"$STAMP"; cat >/dev/null; } &
    READER_PID=$!
    for _ in $(seq 2000); do [ -s "$STAMP" ] && break; sleep 0.002; done
    shown_ns=$(cat "$STAMP")
    RUN_PID=$(cat "$STAMP.pid")
  else
    HOME=$HOME_DIR ${COMMAND[$name]} >/dev/null 2>&1 &
    RUN_PID=$!
    for _ in $(seq 2000); do  # bounded: gives up after some 10 s
      xdotool search --onlyvisible --name "${TITLE[$name]}" >/dev/null 2>&1 && break
      sleep 0.002
    done
    shown_ns=$(date +%s%N)
  fi
  sleep 0.5
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$RUN_PID/status" 2>/dev/null)
  kill "$RUN_PID" 2>/dev/null
  wait "$RUN_PID" "$READER_PID" 2>/dev/null
  RUN_PID= READER_PID=
  echo "$(((${shown_ns:-0} - start_ns) / 1000000)) ${rss:-0}"
}

declare -A RSS_OF
for platform in $PLATFORMS; do
  export E2E_PLATFORM=$platform
  # shellcheck source=tests/e2e/lib.sh
  source tests/e2e/lib.sh
  e2e_need_tools >/dev/null || { echo "missing tools for $platform (scripts/setup.sh installs them)"; exit 2; }
  e2e_start_servers || exit 2
  declare -A TIMES=() MEMORY=() MED_T=() MED_M=()
  for name in "${NAMES[@]}"; do measure "$name" >/dev/null; done  # warm the caches
  for _ in $(seq "$RUNS"); do
    for name in "${NAMES[@]}"; do
      read -r ms kb < <(measure "$name")
      TIMES[$name]+="$ms " MEMORY[$name]+="$kb "
    done
  done
  echo "== $platform ($RUNS runs each, taking turns)"
  printf '%-8s %18s %14s\n' program "start-up ms (med)" "RSS kB (med)"
  for name in "${NAMES[@]}"; do
    MED_T[$name]=$(median <<<"${TIMES[$name]}")
    MED_M[$name]=$(median <<<"${MEMORY[$name]}")
    printf '%-8s %18s %14s   runs: %s\n' "$name" "${MED_T[$name]}" "${MED_M[$name]}" "${TIMES[$name]}"
  done
  RSS_OF[$platform]=${MED_M[zumivo]}
  awk -v t="${MED_T[zumivo]}" -v g="${MED_T[bare]}" -v m="${MED_M[zumivo]}" -v n="${MED_M[bare]}" \
    'BEGIN { printf "zumivo/bare: start-up %.2f, memory %.2f\n", t / g, m / n }'
  awk -v t="${MED_T[zumivo]}" -v g="${MED_T[bare_ja]}" -v m="${MED_M[zumivo]}" -v n="${MED_M[bare_ja]}" \
    'BEGIN { printf "zumivo/bare_ja: start-up %.2f, memory %.2f\n", t / g, m / n }'
  if [ -n "${BASELINE:-}" ]; then
    awk -v t="${MED_T[baseline]}" -v g="${MED_T[bare]}" -v m="${MED_M[baseline]}" -v n="${MED_M[bare]}" \
      'BEGIN { printf "baseline/bare: start-up %.2f, memory %.2f\n", t / g, m / n }'
  fi
  if [ "$platform" == x11 ] && [ -z "${NO_STEPS:-}" ]; then
    echo "-- the start-up's steps (ms, median; before: the way it was done before)"
    for step in icon width font; do
      declare -A STEP_MS=()
      for _ in $(seq "$RUNS"); do
        for way in before now; do STEP_MS[$way]+="$(HOME=$HOME_DIR "$STEPS" "$step" "$way" 2>/dev/null) "; done
      done
      printf '%-6s before %7.2f   now %7.2f\n' "$step" "$(median <<<"${STEP_MS[before]}")" "$(median <<<"${STEP_MS[now]}")"
    done
  fi
  e2e_stop_servers
done
if [ -n "${RSS_OF[x11]:-}" ] && [ -n "${RSS_OF[wayland]:-}" ]; then
  awk -v w="${RSS_OF[wayland]}" -v x="${RSS_OF[x11]}" 'BEGIN { printf "zumivo memory Wayland/X11: %.2f\n", w / x }'
fi
