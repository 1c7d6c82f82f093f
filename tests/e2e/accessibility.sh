#!/usr/bin/env bash
# What a screen reader finds and hears, on X11 and on Wayland, through the
# accessibility tree (AT-SPI, as Orca reads it; tests/e2e/atspi_tape.py):
# the tape as a table with a row per line (amount, mark in words, note, the
# corrected state in words); the display telling a result without the
# operator's character first; a new line told once; the selection's moves
# in the panel told as focus on the row.  The tree of the tape goes to
# tests/e2e/artifacts/$P-atspi.txt.
#
#   tests/e2e/accessibility.sh            # both platforms
#   E2E_PLATFORM=wayland tests/e2e/accessibility.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin dbus-daemon
atspi_session
# The events that a command's keys cause, one a line: type, role, name, text.
# What is awaited comes first, however long the program takes; anything
# told twice comes within the 2 seconds after it.
heard() { atspi listen 2 "$@"; }

if ! start_app --tape; then
  fail "--tape starts the window"
  exit 1
fi

# A result: the display tells the total, never the + first.
kp 1 2 4 5
events=$(heard --until $'text-changed:insert\t.*\t表示\t' --until $'children-changed:add\t.*\tテープ' \
  -- xdotool key "${KP[+]}")
echo "$events" | sed 's/^/# keypad +: /'
inserted=$(awk -F'\t' '$1 ~ /text-changed:insert/ && $3 == "表示" {print $4}' <<<"$events" | tr '\n' ' ')
check "keypad + tells the display's result, and no operator first" "1,245 " "$inserted"
added=$(awk -F'\t' '$1 ~ /children-changed:add/ && $3 == "テープ"' <<<"$events" | wc -l)
check "the new tape line is told once" "1" "$added"

kp 1 0 0 + 5 0 +
# The first line corrected to 1,254 with a note, by keyboard; the third
# given a note through the same box (its amount unchanged).
key Tab Tab Home
remember_screen
key F2
retry 20 box_opened || fail "F2 in the panel opens the correction box"
key BackSpace
timeout 5 xdotool type --delay 50 "1254"
key Tab
timeout 5 xdotool type --delay 50 "stamps"
key Return
retry 20 box_closed || fail "Enter closes the correction box"
key End
remember_screen
key F2
retry 20 box_opened || fail "F2 on the last line opens the correction box"
key Tab
timeout 5 xdotool type --delay 50 "rent"
key Return
retry 20 box_closed || fail "Enter closes the second box"
screenshot atspi-tape

atspi tree "$ARTIFACTS/$P-atspi.txt" | tee "$ARTIFACTS/$P-atspi-checks.txt" | while IFS= read -r line; do
  case $line in
    "ok - "*) echo "ok - $P: ${line#ok - }" ;;
    "not ok - "*) echo "not ok - $P: ${line#not ok - }" ;;
    *) echo "$line" ;;
  esac
done
PASSED=$((PASSED + $(grep -c '^ok - ' "$ARTIFACTS/$P-atspi-checks.txt")))
FAILED=$((FAILED + $(grep -c '^not ok - ' "$ARTIFACTS/$P-atspi-checks.txt")))

# Up in the panel: the focus moves to the row above, told as its amount cell.
events=$(heard --until $'^focus:\ttable cell' -- xdotool key Up)
echo "$events" | sed 's/^/# Up: /'
focused=$(awk -F'\t' '$1 ~ /^focus:/ && $2 == "table cell" {print $3}' <<<"$events" | tail -1)
check "Up in the panel tells the focus on the row above" "100" "$focused"

key Escape ctrl+q
retry 50 program_ended || fail "ctrl+q ends the program"
wait "$APP_PID" 2>/dev/null
APP_PID=

e2e_end
