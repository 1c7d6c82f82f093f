#!/usr/bin/env bash
# Keys that leave the menu bar are no keys of the display, on X11 and on
# Wayland: 7 +, Alt, Down, Escape, Escape keeps the total (the bar's first
# item opens no menu, so one Escape already left the bar); the Escape after
# that clears as ever.
#
#   tests/e2e/menu_keys.sh            # both platforms
#   E2E_PLATFORM=wayland tests/e2e/menu_keys.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin

if ! start_app; then
  fail "the window appears"
  exit 1
fi
fresh
kp 7 +
key alt Down Escape Escape
kp 1 +
check "Escapes out of the menu bar keep the total" "8" "$(display)"
key Escape
kp 2 +
check "the next Escape clears the total" "2" "$(display)"

e2e_end
