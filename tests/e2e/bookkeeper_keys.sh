#!/usr/bin/env bash
# The 計算 menu's shortcuts reach the calculator, on X11 and on Wayland:
# 1 0 0 and 税込's Ctrl+Shift+I show 110; M+'s Ctrl+Shift+M, a new amount
# and MR's Ctrl+Shift+R bring the 110 back; キー列's Ctrl+Shift+B shows the
# strip, and its MR button, clicked, does what the shortcut did.
#
#   tests/e2e/bookkeeper_keys.sh            # both platforms
#   E2E_PLATFORM=wayland tests/e2e/bookkeeper_keys.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin

if ! start_app; then
  fail "the window appears"
  exit 1
fi
fresh
kp 1 0 0
key ctrl+shift+i
check "税込's shortcut adds the tax" "110" "$(display)"
key ctrl+shift+m
kp 7
key ctrl+shift+r
check "MR's shortcut shows what M+'s added" "110" "$(display)"

# キー列 by its shortcut: the window grows by the strip under the display.
remember_screen
key ctrl+shift+b
retry 50 screen_changed_settled || fail "キー列's shortcut shows the strip"
screenshot key-strip
# MR is the second row's first button: the strip starts 27 px below the
# display's inside, at the Total button's left edge, its rows some 23 px
# high.  The click leaves the keyboard in the display.
kp 7
click_at $((DX - 25)) $((DY + 61))
check "MR's button shows what M+'s added" "110" "$(display)"
kp 3
check "the keys reach the display after the button" "3" "$(display)"

e2e_end
