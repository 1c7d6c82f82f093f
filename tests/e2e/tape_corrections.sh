#!/usr/bin/env bash
# Correcting a tape line by keyboard alone, on X11 and on Wayland: a column
# keyed, Tab to the panel, Home, F2, the right amount typed and a note, Enter,
# Escape back to the display; the display and the copied tape must be the
# corrected session's.  Pictures of the panel in tests/e2e/artifacts/
# (docs/screenshot-tape.png is x11-tape-corrected.png).
#
#   tests/e2e/tape_corrections.sh            # both platforms
#   E2E_PLATFORM=wayland tests/e2e/tape_corrections.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin

if ! start_app --tape; then
  fail "--tape starts the window"
  exit 1
fi
# 1,245 + 100 +: the first amount was meant to be 1,254.
kp 1 2 4 5 + 1 0 0 +
check "the column as keyed" "1,345" "$(display)"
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
key Escape
check "the display shows the corrected total" "1,354" "$(display)"
# The program has answered the Copy: the corrected panel is drawn.
screenshot tape-corrected
set_clipboard "$CLIP_MARK"
open_tape_menu || fail "a right click on the tape opens its menu"
key Down Return
retry 20 copied
check "the copied tape is the corrected session's" \
  "$(printf '1,254\t+\tstamps\n100\t+\n')" "$(clipboard)"
key ctrl+q
retry 50 program_ended || fail "ctrl+q ends the program"
wait "$APP_PID" 2>/dev/null
APP_PID=

e2e_end
