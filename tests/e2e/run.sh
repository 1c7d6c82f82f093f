#!/usr/bin/env bash
# End-to-end tests of the built program in real display servers, run twice:
# on Xvfb (the program as an X client) and on weston inside Xvfb (the program
# as a Wayland client).  Drives build/zumivo with xdotool (keypad keys by
# keycode, so that NumLock stays as set), reads the display through the
# clipboard, reads the window itself with OCR, and keeps pictures under
# tests/e2e/artifacts/.
#
#   tests/e2e/run.sh                          # both platforms
#   E2E_PLATFORM=wayland tests/e2e/run.sh --one
#   ZUMIVO=build-x/zumivo tests/e2e/run.sh
set -uo pipefail
source "$(dirname "$0")/frame.sh"
# The conformance driver of the build tree, also when ZUMIVO is an installed
# program: the tape check compares the window with it.
BATCH=${ZUMIVO_BATCH:-build/zumivo-batch}
# Both platforms' pictures and logs are this run's alone.
e2e_each_platform "${1:-}" rm -f "$ARTIFACTS"/*.png "$ARTIFACTS"/*.log
e2e_begin
BIG_FILE=
e2e_at_exit 'rm -f "$BIG_FILE"'

# --- the tests ----------------------------------------------------------------
start_app || exit 1
screenshot main-start
check "window shows up with NumLock off" "off" "$(numlock_state)"
# The layout's display width, read from where the window takes it.
layout_width=$(sed -n 's/.*kMemo1Geometry([0-9]*, [0-9]*, \([0-9]*\),.*/\1/p' ui/FormLayout.h)
check "the display is at least the layout's $layout_width px wide" "yes" \
  "$([ -n "$layout_width" ] && [ $((DW + 2)) -ge "$layout_width" ] && echo yes)"

if [ "$P" == x11 ]; then
  # Docks tie the window to its menu entry by WM_CLASS.
  DESKTOP_ENTRY=${DESKTOP_ENTRY:-$(dirname "$ZUMIVO")/ui/org.zumivo.Zumivo.desktop}
  wm_class=$(xprop -id "$WID" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
  check "the menu entry's StartupWMClass is the window's WM_CLASS" "$wm_class" \
    "$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")"
  entry_exec=$(sed -n 's/^Exec=//p' "$DESKTOP_ENTRY" | head -1)
  check "the menu entry runs the program by its full path" "yes" \
    "$([[ $entry_exec == /*/zumivo ]] && echo yes)"
fi
check "empty at start" "" "$(display)"

kp 1 2 + 3 4 Enter
check "keypad digits with NumLock off, + and keypad Enter" "46" "$(display)"
screenshot main-after-sum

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

# What the window shows, read back with OCR: long results in full.
fresh
kp 1 / 3 +
ocr_check one-third
fresh
kp 1 2 3 4 . 5 6 7 8 +
ocr_check decimals
fresh
kp 2 / 3 -
ocr_check negative
fresh
kp 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 + +
ocr_check fifteen-digits
fresh
kp 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 . 2 5 -
ocr_check longest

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
click_total
check "the Total button shows the total" "9" "$(display)"
key Delete
kp 4
check "the focus is back in the display after Total" "4" "$(display)"

fresh
kp 5
timeout 5 xdotool keydown "${KP[+]}"
# Time itself is what this step needs: a hold long enough for the X
# server's auto-repeat to start (it does after 660 ms), whose repeats the
# program must ignore.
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
paste_clipboard
check "ctrl+v pastes the clipboard as the total" "1,234.5" "$(display)"
key Delete
kp 1 +
check "the pasted number is the running total" "1,235.5" "$(display)"

set_clipboard --file ui/icons/zumivo-32.png image/png
paste_clipboard
check "a clipboard without text pastes as 0" "0" "$(display)"

# A 100 MB clipboard: read whole, at once.
BIG_FILE=$(mktemp)
{ printf '7,654 '; head -c $((100 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } >"$BIG_FILE"
set_clipboard --file "$BIG_FILE" text/plain
start_ns=$(date +%s%N)
key ctrl+v
# The Copy waits in the program's queue until the paste is done, and only
# then takes the clipboard over from the 100 MB owner; until it has, the
# clipboard still reads as the owner's text.  (Replacing the owner first, as
# display does, would cut the transfer short.)
key ctrl+c
pasted_and_copied() {
  local head
  head=$(clipboard | head -c 40)
  [ -n "$head" ] && [[ $head != *x* ]]
}
retry 600 pasted_and_copied || echo "# the program did not copy its display after the paste"
got=$(clipboard)
elapsed_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
echo "# 100 MB paste and read-back took ${elapsed_ms} ms"
check "a 100 MB clipboard pastes its number" "7,654" "$got"
set_clipboard "0"

# A short session, kept as the picture of the window (docs/screenshot.png
# is one of these).
fresh
kp 1 2 3 4 . 5 + 8 7 6 . 2 5 +
check "a short session shows its total with separators" "2,110.75" "$(display)"
screenshot session

# A failure opens the exception box.
fresh
remember_screen
kp 1 / 0 Enter
if box_opened; then
  pass "a division by zero opens a box"
  screenshot exception-box
  key Return
  # Enter comes up in the main window after the box is gone: it must not
  # run the failing + again and open another box.  A Copy sent after it is
  # answered once the program has taken the key-up, and a second box would
  # be open by then.
  if box_closed; then
    cp "$ARTIFACTS/$P-now.png" "$BEFORE_BOX"
    display >/dev/null
    if [ "$P" == x11 ]; then exactly_windows 1; else ! screen_changed; fi &&
      pass "Enter closes the exception box for good" ||
      fail "Enter closes the exception box for good" "a box opened again"
  else
    fail "Enter closes the exception box for good"
  fi
else
  fail "a division by zero opens a box"
fi
key Delete
kp 2 +
check "the window takes keys again after the box" "0.5" "$(display)"

# A clipboard owner that stops answering (on X11 tests/e2e/clipboard_failures.sh
# also kills one in the middle of a transfer): the paste is reported as a
# failure, and the display and the running total stay as they were.
if [ "$P" == wayland ]; then
  fresh
  kp 1 5 +
  set_clipboard "99"
  kill -STOP "$(e2e_clipboard_pid)"
  remember_screen
  started_ms=$(date +%s%3N)
  key ctrl+v
  if box_opened; then
    echo "# the box opened $(($(date +%s%3N) - started_ms)) ms after ctrl+v"
    pass "a clipboard owner that does not answer: the paste fails in a box"
    screenshot clipboard-box
    key Return
    box_closed || fail "Enter closes the clipboard's box"
  else
    fail "a clipboard owner that does not answer: the paste fails in a box"
  fi
  kill -CONT "$(e2e_clipboard_pid)"
  check "a failed paste keeps the display" "15" "$(display)"
  key Delete
  key Right
  check "a failed paste keeps the running total" "15" "$(display)"
fi

# The version box, from the menu bar item to the right of 編集.
fresh
remember_screen
click_version_item
if box_opened; then
  pass "ﾊﾞｰｼﾞｮﾝ opens the version box"
  screenshot version-box
  key Escape
  if box_closed; then pass "Escape closes the version box"
  else fail "Escape closes the version box"; fi
else
  fail "ﾊﾞｰｼﾞｮﾝ opens the version box"
fi
if [ "$P" == wayland ]; then refocus; fi

# NumLock on: the same keypad keys, the same digits.
if [ "$P" == x11 ]; then timeout 5 xdotool windowfocus --sync "$WID" 2>/dev/null; fi
key $NUMLOCK_KEYCODE
check "NumLock is on" "on" "$(numlock_state)"
fresh
kp 8 . 2 5 + 1 . 7 5 +
check "keypad with NumLock on" "10" "$(display)"
screenshot main-end

key ctrl+q
if retry 50 program_ended; then
  wait "$APP_PID"
  check "ctrl+q ends the program with exit code 0" "0" "$?"
else
  fail "ctrl+q ends the program"
fi
APP_PID=

# The tape: started with --tape, keyed by hand, copied from the panel's
# context menu; it must be the driver's tape for the same strokes.
if start_app --tape; then
  # Keypad keys (NumLock is on now) and their Windows key codes.
  TAPE_KEYS=(1 2 3 4 + 5 - 3 . 5 '*' 2 / 7 + Enter Right 6 - Right Right 9 Escape 8 '*' 2 -)
  strokes=()
  for k in "${TAPE_KEYS[@]}"; do
    case $k in
      [0-9]) kp "$k"; strokes+=($((96 + k))) ;;
      .) kp .; strokes+=(110) ;;
      +) kp +; strokes+=(107) ;;
      -) kp -; strokes+=(109) ;;
      \*) kp '*'; strokes+=(106) ;;
      /) kp /; strokes+=(111) ;;
      Enter) kp Enter; strokes+=(13) ;;
      Right) key Right; strokes+=(39) ;;
      Escape) key Escape; strokes+=(27) ;;
    esac
  done
  check "keys reach the display while the tape is shown" "-16" "$(display)"
  screenshot main-with-tape
  set_clipboard "$CLIP_MARK"
  open_tape_menu || fail "a right click on the tape opens its menu"
  key Down Return
  retry 20 copied
  got_tape=$(clipboard)
  read -ra answer < <({ printf 'stroke %s\n' "${strokes[@]}"; echo tape; } | "$BATCH" | tail -1)
  want_tape=""
  for entry in "${answer[@]:2}"; do
    amount=$(echo "format ${entry%%,*}" | "$BATCH")
    want_tape+="$amount"$'\t'"${entry#*,}"$'\n'
  done
  check "the tape copied from the panel is the driver's tape (${answer[1]} lines)" "$want_tape" "$got_tape"$'\n'
  key ctrl+q
  retry 50 program_ended || fail "ctrl+q ends the program with the tape shown"
  wait "$APP_PID" 2>/dev/null
else
  fail "--tape starts the window"
fi
APP_PID=

e2e_end
