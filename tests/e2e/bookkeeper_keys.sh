#!/usr/bin/env bash
# The 計算 menu's shortcuts reach the calculator, on X11 and on Wayland:
# 1 0 0 and 税込's Ctrl+Shift+I show 110; M+'s Ctrl+Shift+M, a new amount
# and MR's Ctrl+Shift+R bring the 110 back.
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

e2e_end
