#!/usr/bin/env bash
# Huge pastes on X11 (a private Xvfb) and on Wayland (weston inside it):
# for each size, a fresh program pastes the text "7,654 " followed by
# SIZE_MB million bytes of 'x', served by `xclip -i -selection clipboard
# -quiet` or `wl-copy --foreground`.  Reports, for build/zumivo and (with
# -b) a baseline program measured in the same run:
#
#   MB/s    the text's bytes divided by the time from Ctrl+V until the paste
#           is done: the program's CPU time has stopped growing (sampled
#           every 0.2 s, three samples alike).
#   B/B     peak memory per pasted byte beyond the idle program: VmHWM after
#           the paste minus VmRSS before it, over the text's size.
#   kept    resident memory per pasted byte still held once the paste is
#           done, the clipboard unchanged: VmRSS then minus VmRSS before.
#
# Then Ctrl+C: the program's Copy takes the clipboard from xclip or wl-copy,
# which then exits, and the copied display is read back: it must be
# "7,654", or the run counts as failed.
#
# Not part of the test suite.  A baseline is any earlier build of the
# program (the README says how to build one).
#
#   bench/paste.sh [-b BASELINE_ZUMIVO] [SIZE_MB ...]     # default 10 100
#   PLATFORMS=x11 bench/paste.sh                          # one platform only
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
ZUMIVO=${ZUMIVO:-build/zumivo}
BASELINE=
if [ "${1:-}" == -b ]; then
  BASELINE=${2:?-b needs the path of a baseline program}
  shift 2
fi
SIZES=("$@")
# Texts past 128 MiB are refused (the README says why).
[ ${#SIZES[@]} -gt 0 ] || SIZES=(10 100)
PLATFORMS=${PLATFORMS:-x11 wayland}
# A paste that takes longer than this (or a program that dies) counts as failed.
PASTE_LIMIT_S=${PASTE_LIMIT_S:-900}

export E2E_PLATFORM=x11
# shellcheck source=tests/e2e/lib.sh
source tests/e2e/lib.sh
for program in "$ZUMIVO" ${BASELINE:+"$BASELINE"}; do
  [ -x "$program" ] || { echo "no program at $program: build it first"; exit 2; }
done

APP_PID='' TEXT=''
stop_app() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  APP_PID=''
}
cleanup() {
  stop_app
  e2e_stop_servers
  [ -n "$TEXT" ] && rm -f "$TEXT"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export LC_ALL=C.UTF-8

kb() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$APP_PID/status"; }

# Offers FILE as the clipboard from xclip or wl-copy, a child of this shell;
# waits (bounded) until it has read it and owns the clipboard.
serve() {  # serve FILE
  e2e_clipboard_stop
  if [ "$E2E_PLATFORM" == wayland ]; then
    wl-copy --foreground --type text/plain <"$1" >/dev/null 2>&1 &
    E2E_CLIP_PID=$!
    owns() { timeout 5 wl-paste --list-types 2>/dev/null | grep -qx UTF8_STRING; }
  else
    xclip -i -selection clipboard -quiet -t UTF8_STRING "$1" >/dev/null 2>&1 &
    E2E_CLIP_PID=$!
    owns() {
      local targets
      targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
      grep -qx UTF8_STRING <<<"$targets" && ! grep -q text/plain <<<"$targets"
    }
  fi
  e2e_retry 1200 owns
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat" 2>/dev/null; }
# Waits until the program's CPU time has not grown for three samples.
settled() {
  local last=-1 same=0 now
  for ((t = 0; t < PASTE_LIMIT_S * 5; t++)); do
    sleep 0.2
    now=$(cpu_ticks) || return 1
    [ -n "$now" ] || return 1
    if [ "$now" == "$last" ]; then same=$((same + 1)); else same=0; fi
    [ $same -ge 3 ] && return 0
    last=$now
  done
  return 1
}

# measure PROGRAM FILE BYTES: sets RESULT to "ms extra_peak_kB kept_kB",
# or returns 1.
measure() {
  local program=$1 file=$2 bytes=$3 window idle start end hwm kept clip
  RESULT=
  serve "$file" || { echo "# the clipboard's owner did not take it" >&2; return 1; }
  "$program" >/dev/null 2>&1 &
  APP_PID=$!
  e2e_retry 100 e2e_app_window >/dev/null || { echo "# $program showed no window" >&2; stop_app; return 1; }
  window=$(e2e_app_window)
  sleep 2  # the window shown (weston's own window is there from the start)
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 1  # let the idle program settle before its size is taken
  idle=$(kb VmRSS)
  start=$(date +%s%N)
  timeout 5 xdotool key ctrl+v
  settled || { echo "# $program: no paste within ${PASTE_LIMIT_S} s or it died" >&2; stop_app; return 1; }
  end=$(date +%s%N)
  hwm=$(kb VmHWM)
  kept=$(kb VmRSS)
  timeout 5 xdotool key ctrl+c
  # The Copy takes the clipboard: its owner exits (bounded by the limit).
  for ((t = 0; t < PASTE_LIMIT_S * 5; t++)); do
    kill -0 "$E2E_CLIP_PID" 2>/dev/null || break
    sleep 0.2
  done
  kill "$E2E_CLIP_PID" 2>/dev/null
  wait "$E2E_CLIP_PID"
  E2E_CLIP_PID=
  clip=$(e2e_clipboard_get)
  stop_app
  if [ "$clip" != "7,654" ] || [ -z "$hwm" ] || [ -z "$idle" ]; then
    echo "# $program: the display copied after the paste was '${clip:0:20}'" >&2
    return 1
  fi
  RESULT="$(((end - start) / 1000000)) $((hwm - idle)) $((kept - idle))"
}

TEXT=$(mktemp)
for platform in $PLATFORMS; do
  export E2E_PLATFORM=$platform
  e2e_need_tools || exit 2
  e2e_start_servers || exit 2
  echo "== $platform"
  printf '%-6s | %-39s | %-39s | %s\n' "" "this build" "baseline" "this/baseline"
  printf '%-6s | %7s %6s %7s %5s %5s | %7s %6s %7s %5s %5s | %6s %6s\n' size s MB/s "peak MB" B/B kept s MB/s "peak MB" B/B kept speed memory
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
        if (r == "") return sprintf("%7s %6s %7s %5s %5s", "-", "-", "-", "-", "-")
        if (r == "FAILED") return sprintf("%7s %6s %7s %5s %5s", "failed", "", "", "", "")
        split(r, f, " ")
        return sprintf("%7.2f %6.1f %7.0f %5.2f %5.2f", f[1] / 1000, b / (f[1] / 1000) / 1e6, f[2] * 1024 / 1e6, f[2] * 1024 / b, f[3] * 1024 / b)
      }
      BEGIN {
        split(now, n, " "); split(base, o, " ")
        ratio = ""
        if (n[1] > 0 && o[1] > 0 && o[2] > 0)
          ratio = sprintf("%6.2f %6.2f", o[1] / n[1], n[2] / o[2])
        printf "%-6s | %s | %s | %s\n", mb " MB", cols(now), cols(base), ratio
      }'
  done
  e2e_stop_servers
done
echo "s: Ctrl+V until the paste is done; MB/s: 10^6 bytes per second; peak MB: VmHWM"
echo "after minus VmRSS before (10^6 bytes); B/B: that per pasted byte; kept: VmRSS once done"
echo "minus VmRSS before, per pasted byte; speed: baseline time over this build's (above 1 is"
echo "faster); memory: this build's peak over the baseline's."
