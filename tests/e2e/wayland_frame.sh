#!/usr/bin/env bash
# The window's frame on a compositor that draws none itself (weston): a
# title bar that reads the program's name, with its minimise, maximise and
# close buttons, and a drag on the title bar moves the window.  Wayland
# only: a bare X server has no window manager to draw a frame at all.
# Pictures of weston's screen in tests/e2e/artifacts/.
#
#   tests/e2e/wayland_frame.sh
set -uo pipefail
source "$(dirname "$0")/frame.sh"
E2E_PLATFORMS=(wayland)
e2e_each_platform "${1:-}"
e2e_begin

if ! start_app; then
  fail "the window appears"
  exit 1
fi

# The frame as Qt draws it at 96 dpi, from the display's white inside: the
# window's left edge 60 px left of it, the title bar's row 55 to 35 px above
# it, the buttons in the title bar's last 70 px.
screenshot frame
TITLE_X=$((DX - 60)) TITLE_Y=$((DY - 55)) TITLE_W=$((DW + 68))
convert "$ARTIFACTS/$P-frame.png" -crop "${TITLE_W}x20+${TITLE_X}+${TITLE_Y}" +repage \
  -colorspace Gray -resize 300% -threshold 60% "$ARTIFACTS/$P-title.png"
title=$(tesseract "$ARTIFACTS/$P-title.png" - --psm 7 2>/dev/null)
if grep -q Zumivo <<<"$title"; then pass "the title bar reads the program's name"; else
  fail "the title bar reads the program's name" "OCR read '$title'"
fi
# The three buttons are the title bar's three dark shapes at its right end
# (a bar, a square and a cross).
buttons=$(convert "$ARTIFACTS/$P-frame.png" -crop "70x18+$((DX + DW - 70))+$((DY - 52))" +repage \
  -colorspace Gray -threshold 50% -define connected-components:verbose=true \
  -define connected-components:area-threshold=5 -connected-components 8 null: 2>/dev/null |
  grep -c 'gray(0)')
check "the title bar has three buttons" 3 "$buttons"

# Dragged by its title bar 200 px left and 150 px up, the window follows:
# the display is found that far from where it was.
FROM_X=$DX FROM_Y=$DY
GRAB_X=$((DX + 20)) GRAB_Y=$((DY - 45))
timeout 5 xdotool mousemove --window "$WID" "$GRAB_X" "$GRAB_Y" mousedown 1
for step in 1 2 3 4 5; do
  timeout 5 xdotool mousemove --window "$WID" $((GRAB_X - 40 * step)) $((GRAB_Y - 30 * step))
done
timeout 5 xdotool mouseup 1
moved() { display_seen && [ "$DX" -eq $((FROM_X - 200)) ] && [ "$DY" -eq $((FROM_Y - 150)) ]; }
if retry 50 moved; then pass "a drag on the title bar moves the window"; else
  fail "a drag on the title bar moves the window" "display at $DX,$DY, was at $FROM_X,$FROM_Y"
fi
screenshot moved
# The moved window still takes the keys.
refocus
kp 7 +
check "the moved window still adds" "7" "$(display)"

e2e_end
