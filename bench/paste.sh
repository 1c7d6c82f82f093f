#!/usr/bin/env bash
# Huge pastes in a private Xvfb: for each size, a fresh program pastes the
# text "7,654 " followed by SIZE_MB million bytes of 'x', served by
# `xclip -i -selection clipboard -quiet`.  Reports, for build/zumivo and
# (with -b) a baseline program measured in the same run:
#
#   MB/s    the text's bytes divided by the time from Ctrl+V until the
#           program's Copy of its display has taken the clipboard.  Ctrl+C
#           is sent right after Ctrl+V and waits in the program's queue until
#           the paste is done; its Copy takes the clipboard from xclip, which
#           then exits, so the script's `wait` on xclip is the signal (no
#           polling, and no query of a clipboard that xclip is busy serving:
#           xclip drops requests that come in during an incremental
#           transfer).  The copied display is then read back and must be
#           "7,654", or the run counts as failed.
#   B/B     peak memory per pasted byte beyond the idle program: VmHWM after
#           the paste minus VmRSS before it, over the text's size.
#
# Not part of the test suite.  A baseline is any earlier build of the
# program (the README says how to build one).
#
#   bench/paste.sh [-b BASELINE_ZUMIVO] [SIZE_MB ...]     # default 10 100 500
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
ZUMIVO=${ZUMIVO:-build/zumivo}
BASELINE=
if [ "${1:-}" == -b ]; then
  BASELINE=${2:?-b needs the path of a baseline program}
  shift 2
fi
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(10 100 500)
# A paste that takes longer than this (or a program that dies) counts as failed.
PASTE_LIMIT_S=${PASTE_LIMIT_S:-900}

export E2E_PLATFORM=x11
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
e2e_need_tools || exit 2
for program in "$ZUMIVO" ${BASELINE:+"$BASELINE"}; do
  [ -x "$program" ] || { echo "no program at $program: build it first"; exit 2; }
done

APP_PID='' WATCH_PID='' TEXT=''
stop_app() {
  [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null && wait "$WATCH_PID" 2>/dev/null
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  WATCH_PID='' APP_PID=''
}
cleanup() {
  stop_app
  e2e_stop_servers
  [ -n "$TEXT" ] && rm -f "$TEXT"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

e2e_start_servers || exit 2
export LC_ALL=C.UTF-8

kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$APP_PID/status"; }

# Offers FILE as the clipboard from xclip, a child of this shell; waits
# (bounded) until xclip has read it and owns the clipboard.
serve() {  # serve FILE
  e2e_clipboard_stop
  xclip -i -selection clipboard -quiet -t UTF8_STRING "$1" >/dev/null 2>&1 &
  E2E_CLIP_PID=$!
  xclip_owns() {
    local targets
    targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
    grep -qx UTF8_STRING <<<"$targets" && ! grep -q text/plain <<<"$targets"
  }
  e2e_retry 1200 xclip_owns
}

# measure PROGRAM FILE BYTES: sets RESULT to "seconds extra_peak_kB idle_kB",
# or returns 1.
measure() {
  local program=$1 file=$2 bytes=$3 window idle start end hwm clip
  RESULT=
  serve "$file" || { echo "# xclip did not take the clipboard" >&2; return 1; }
  "$program" >/dev/null 2>&1 &
  APP_PID=$!
  e2e_retry 100 e2e_app_window >/dev/null || { echo "# $program showed no window" >&2; stop_app; return 1; }
  window=$(e2e_app_window)
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 1  # let the idle program settle before its size is taken
  idle=$(kb VmRSS)
  # Ends xclip if the program dies or the paste takes too long, so that the
  # wait below always ends; the read-back then tells the failure apart.
  (
    for ((t = 0; t < PASTE_LIMIT_S * 2; t++)); do
      kill -0 "$APP_PID" 2>/dev/null || break
      sleep 0.5
    done
    kill "$E2E_CLIP_PID" 2>/dev/null
  ) &
  WATCH_PID=$!
  start=$(date +%s%N)
  timeout 5 xdotool key ctrl+v ctrl+c
  wait "$E2E_CLIP_PID"
  end=$(date +%s%N)
  E2E_CLIP_PID=
  hwm=$(kb VmHWM)
  clip=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
  stop_app
  if [ "$clip" != "7,654" ] || [ -z "$hwm" ] || [ -z "$idle" ]; then
    echo "# $program: no paste within ${PASTE_LIMIT_S} s or it died (display copied: '${clip:0:20}')" >&2
    return 1
  fi
  RESULT="$(((end - start) / 1000000)) $((hwm - idle)) $idle"
}

TEXT=$(mktemp)
printf '%-6s | %-32s | %-32s | %s\n' "" "this build" "baseline" "this/baseline"
printf '%-6s | %8s %7s %7s %7s | %8s %7s %7s %7s | %6s %6s\n' size s MB/s "peak MB" B/B s MB/s "peak MB" B/B speed memory
for mb in "${SIZES[@]}"; do
  { printf '7,654 '; head -c $((mb * 1000000)) /dev/zero | tr '\0' x; } >"$TEXT"
  bytes=$(stat -c %s "$TEXT")
  now=FAILED base=
  measure "$ZUMIVO" "$TEXT" "$bytes" && now=$RESULT
  if [ -n "$BASELINE" ]; then
    base=FAILED
    measure "$BASELINE" "$TEXT" "$bytes" && base=$RESULT
  fi
  awk -v mb="$mb" -v b="$bytes" -v now="$now" -v base="$base" '
    function cols(r,   f) {
      if (r == "") return sprintf("%8s %7s %7s %7s", "-", "-", "-", "-")
      if (r == "FAILED") return sprintf("%8s %7s %7s %7s", "failed", "", "", "")
      split(r, f, " ")
      return sprintf("%8.2f %7.1f %7.0f %7.2f", f[1] / 1000, b / (f[1] / 1000) / 1e6, f[2] * 1024 / 1e6, f[2] * 1024 / b)
    }
    BEGIN {
      split(now, n, " "); split(base, o, " ")
      ratio = ""
      if (n[1] > 0 && o[1] > 0 && o[2] > 0)
        ratio = sprintf("%6.2f %6.2f", o[1] / n[1], n[2] / o[2])
      printf "%-6s | %s | %s | %s\n", mb " MB", cols(now), cols(base), ratio
    }'
done
echo "s: Ctrl+V until the Copy of the display; MB/s: 10^6 bytes per second; peak MB: VmHWM"
echo "after minus VmRSS before (10^6 bytes); B/B: that per pasted byte; speed: baseline time over"
echo "this build's (above 1 is faster); memory: this build's peak over the baseline's."
