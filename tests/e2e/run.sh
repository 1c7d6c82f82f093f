#!/usr/bin/env bash
# End-to-end tests of the built program in a real X server: starts its own
# Xvfb on a free display, drives build/zumivo with xdotool (keypad keys by
# keycode, so that NumLock stays as set), reads the display through the
# clipboard with xclip, and keeps screenshots under tests/e2e/artifacts/.
#
#   tests/e2e/run.sh                 # tests build/zumivo
#   ZUMIVO=build-x/zumivo tests/e2e/run.sh
set -uo pipefail
cd "$(dirname "$0")/../.."
ZUMIVO=${ZUMIVO:-build/zumivo}
ARTIFACTS=tests/e2e/artifacts
mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.png

for tool in Xvfb xdotool xclip xset xdpyinfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 2; }
done
[ -x "$ZUMIVO" ] || { echo "no program at $ZUMIVO: build it first"; exit 2; }

# Keypad keycodes of Xvfb's default keymap (xmodmap -pke | grep KP_).
declare -A KP=([0]=90 [1]=87 [2]=88 [3]=89 [4]=83 [5]=84 [6]=85 [7]=79 [8]=80 [9]=81
               [.]=91 [+]=86 [-]=82 [*]=63 [/]=106 [Enter]=104)
NUMLOCK_KEYCODE=77

XVFB_PID= APP_PID= CLIP_PID=
cleanup() {
  for pid in $CLIP_PID $APP_PID $XVFB_PID; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -f "${BIG_FILE:-}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

PASSED=0 FAILED=0
pass() { PASSED=$((PASSED + 1)); echo "ok - $1"; }
fail() { FAILED=$((FAILED + 1)); echo "not ok - $1${2:+: $2}"; }
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "expected '$2', got '${3:0:60}'"; fi
}

# Runs a command up to `tries` times, 0.1 s apart, until it succeeds.
retry() {
  local tries=$1; shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# --- X server -------------------------------------------------------------
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY_NUMBER=$n; break; fi
done
[ -n "${DISPLAY_NUMBER:-}" ] || { echo "no free X display"; exit 2; }
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
retry 50 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 2; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export LC_ALL=C.UTF-8

# --- helpers ----------------------------------------------------------------
visible_windows() { timeout 5 xdotool search --onlyvisible --name '^Zumivo$' 2>/dev/null; }
window_count() { visible_windows | wc -l; }
at_least_windows() { [ "$(window_count)" -ge "$1" ]; }
exactly_windows() { [ "$(window_count)" -eq "$1" ]; }
program_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

start_app() {
  "$ZUMIVO" >"$ARTIFACTS/zumivo.log" 2>&1 &
  APP_PID=$!
  retry 100 at_least_windows 1 || { echo "the window did not appear"; return 1; }
  WID=$(visible_windows | head -1)
  timeout 5 xdotool windowfocus --sync "$WID"
  sleep 0.2
}

kp() { for k in "$@"; do timeout 5 xdotool key "${KP[$k]}"; done; }
key() { timeout 5 xdotool key "$@"; }

# The display text, through the program's Copy command.  The clipboard holds
# a marker first, so that a Copy still waiting in the program's queue is not
# mistaken for an empty display.  Note that the Ctrl key-down ends a
# result's protection: the next digit would be typed after the result, so
# the scenarios below press Delete (clear entry) before keying on.
CLIP_MARK="--no-copy-yet--"
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
copied() { [ "$(clipboard | head -c ${#CLIP_MARK})" != "$CLIP_MARK" ]; }
display() {
  set_clipboard "$CLIP_MARK"
  key ctrl+c
  if retry "${1:-20}" copied; then clipboard; fi
}

# Sum, Entry, the pending operation all back to nothing: Escape clears the
# total and the entry, and + settles a shown total or a pending * or /.
fresh() {
  key Escape
  kp +
  key Escape
}

# Serves text (or a file with a type) as the clipboard until the next call.
set_clipboard() {
  [ -n "$CLIP_PID" ] && { kill "$CLIP_PID" 2>/dev/null; wait "$CLIP_PID" 2>/dev/null; }
  local type=UTF8_STRING
  if [ "$1" == "--file" ]; then
    type=$3
    xclip -i -selection clipboard -quiet -t "$type" "$2" >/dev/null 2>&1 &
  else
    printf '%s' "$1" | xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
  fi
  CLIP_PID=$!
  # xclip owns the clipboard once it offers its one type (the program's
  # own offer lists text/plain as well).
  xclip_owns() {
    local targets
    targets=$(timeout 2 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
    grep -qx "$type" <<<"$targets" && ! grep -q text/plain <<<"$targets"
  }
  retry 50 xclip_owns || echo "# xclip did not take the clipboard"
}

numlock_state() { xset q | sed -n 's/.*Num Lock: *\([a-z]*\).*/\1/p'; }

screenshot() { import -window "$1" "$ARTIFACTS/$2.png" 2>/dev/null; }

# The box that is open over the main window, if any.
box_window() { visible_windows | grep -vx "$WID" | head -1; }

window_size() {  # prints "W H" of a window
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}

click_in_window() {  # click_in_window X Y
  timeout 5 xdotool mousemove --window "$WID" "$1" "$2" click 1
  sleep 0.2
}

# --- the tests ----------------------------------------------------------------
start_app || exit 1
screenshot "$WID" main-start
check "window shows up with NumLock off" "off" "$(numlock_state)"
read -r WIN_W WIN_H < <(window_size "$WID")
check "the window is at least the layout's 218 px wide" "yes" "$([ "$WIN_W" -ge 218 ] && echo yes)"

check "empty at start" "" "$(display)"

kp 1 2 + 3 4 Enter
check "keypad digits with NumLock off, + and keypad Enter" "46" "$(display)"
screenshot "$WID" main-after-sum

kp 5
key Delete
kp 7 +
check "Delete clears the number being keyed" "53" "$(display)"

key Escape
kp 5 +
check "Escape clears the total" "5" "$(display)"

key Delete
kp 2 . 5 +
key Right
check "Right arrow shows the total" "7.5" "$(display)"
key Left
check "a second Total clears it" "0" "$(display)"

fresh
kp 4 +
key Return
check "Return repeats the last amount" "8" "$(display)"

fresh
key ctrl+r
kp 6 + +
check "ctrl+r switches Repeat off" "6" "$(display)"
key ctrl+r
key Delete
kp 6 + +
check "ctrl+r switches it on again" "18" "$(display)"

fresh
kp 9 +
kp 3
# The Total button sits at (6, 8) 43 x 23 in the client area, whose
# bottom is the window's bottom.
click_in_window 27 $((WIN_H - 36 + 19))
check "the Total button shows the total" "9" "$(display)"
key Delete
kp 4
check "the focus is back in the display after Total" "4" "$(display)"

fresh
kp 5
timeout 5 xdotool keydown "${KP[+]}"
sleep 1
timeout 5 xdotool keyup "${KP[+]}"
key Right
check "a held keypad + adds once" "5" "$(display)"

fresh
kp 1 +
key Tab
kp 7
key Tab
kp 2 +
check "Tab moves the focus to the button and back; keys on the button are lost" "3" "$(display)"

set_clipboard "1,234.5"
key ctrl+v
check "ctrl+v pastes the clipboard as the total" "1,234.5" "$(display)"
key Delete
kp 1 +
check "the pasted number is the running total" "1,235.5" "$(display)"

set_clipboard --file ui/icons/zumivo-32.png image/png
key ctrl+v
check "a clipboard without text pastes as 0" "0" "$(display)"

# A 100 MB clipboard: read whole, at once.
BIG_FILE=$(mktemp)
{ printf '7,654 '; head -c $((100 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } >"$BIG_FILE"
BIG_SIZE=$(stat -c %s "$BIG_FILE")
set_clipboard --file "$BIG_FILE" UTF8_STRING
# The transfer is over once xclip has written the whole file to the X
# server; only then may the clipboard change hands again.
transferred() { [ "$(sed -n 's/^wchar: //p' "/proc/$CLIP_PID/io" 2>/dev/null || echo 0)" -ge "$BIG_SIZE" ]; }
start_ns=$(date +%s%N)
key ctrl+v
retry 600 transferred || echo "# the clipboard transfer did not finish"
got=$(display 100)
elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
echo "# 100 MB paste and read-back took ${elapsed_ms} ms"
check "a 100 MB clipboard pastes its number" "7,654" "$got"
set_clipboard "0"

# A failure opens the exception box, a second "Zumivo" window.
fresh
kp 1 / 0 Enter
if retry 50 at_least_windows 2; then
  pass "a division by zero opens a second Zumivo window"
  BOX=$(box_window)
  sleep 0.3
  screenshot "$BOX" exception-box
  screenshot "$WID" main-under-exception-box
  timeout 5 xdotool windowfocus --sync "$BOX" 2>/dev/null
  key Return
  # Enter comes up in the main window after the box is gone: it must not
  # run the failing + again and open another box.
  sleep 0.5
  if retry 50 exactly_windows 1; then pass "Enter closes the exception box for good"
  else fail "Enter closes the exception box for good" "$(window_count) windows"; fi
else
  fail "a division by zero opens a second Zumivo window" "$(window_count) windows"
fi
key Delete
kp 2 +
check "the window takes keys again after the box" "0.5" "$(display)"

# The version box, from the menu bar item to the right of 編集.
fresh
click_in_window 100 9
if retry 50 at_least_windows 2; then
  pass "ﾊﾞｰｼﾞｮﾝ opens the version box"
  BOX=$(box_window)
  sleep 0.3
  screenshot "$BOX" version-box
  timeout 5 xdotool windowfocus --sync "$BOX" 2>/dev/null
  key Escape
  if retry 50 exactly_windows 1; then pass "Escape closes the version box"
  else fail "Escape closes the version box"; fi
else
  fail "ﾊﾞｰｼﾞｮﾝ opens the version box"
fi

# NumLock on: the same keypad keys, the same digits.
timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null
key $NUMLOCK_KEYCODE
check "NumLock is on" "on" "$(numlock_state)"
fresh
kp 8 . 2 5 + 1 . 7 5 +
check "keypad with NumLock on" "10" "$(display)"
screenshot "$WID" main-end

key ctrl+q
if retry 50 program_ended; then
  wait "$APP_PID"
  check "ctrl+q ends the program with exit code 0" "0" "$?"
else
  fail "ctrl+q ends the program"
fi
APP_PID=

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
