#!/usr/bin/env bash
# 数字キーで計算 and 小数点 in the real window, on X11 and on Wayland: with
# the US, German, French and Japanese layouts set by setxkbmap, the main
# keyboard's digits, period and + - * / (sent by keysym, so with whatever
# Shift each layout needs) count as the keypad's keys; the settings are read
# from the user's settings file; the display shows 2 decimals, every digit
# of them on the screen (OCR).
#
#   tests/e2e/number_row.sh                   # both platforms
#   E2E_PLATFORM=wayland tests/e2e/number_row.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
ARTIFACTS=tests/e2e/artifacts/number-row
e2e_each_platform "${1:-}"
e2e_begin setxkbmap
HOLDER_PID=
e2e_at_exit '[ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null && wait "$HOLDER_PID" 2>/dev/null'
# The settings as the window keeps them, in a configuration of the test's own.
CONFIG=$(mktemp -d)
e2e_at_exit 'rm -rf "$CONFIG"'
export XDG_CONFIG_HOME=$CONFIG
mkdir -p "$CONFIG/Zumivo"
printf '[General]\nDecimals=2\nNumberRow=true\n' >"$CONFIG/Zumivo/Zumivo.conf"

# An X server resets, its keyboard layout included, when its last client
# goes: on X11 nothing else stays connected between two starts of the
# program, so a client of the test's own holds on (weston does on Wayland).
if [ "$P" == x11 ]; then
  echo holder | xclip -selection secondary -i -quiet >/dev/null 2>&1 &
  HOLDER_PID=$!
  retry 50 xclip -selection secondary -o >/dev/null 2>&1
fi

# Keysyms, so that xdotool presses the key that types each character on the
# layout in force, with Shift where the layout needs it.
declare -A SYM=([0]=0 [1]=1 [2]=2 [3]=3 [4]=4 [5]=5 [6]=6 [7]=7 [8]=8 [9]=9
                [.]=period [+]=plus [-]=minus [*]=asterisk [/]=slash)
typed() {  # typed CHARACTERS: each character by its keysym
  local s=$1 i
  for ((i = 0; i < ${#s}; i++)); do key "${SYM[${s:i:1}]}"; done
}

for layout in us de fr jp; do
  setxkbmap "$layout" || { fail "setxkbmap $layout"; continue; }
  check "$layout: the layout is in force" "$layout" "$(setxkbmap -query | awk '/^layout/ {print $2}')"
  start_app || { fail "$layout: start"; continue; }
  typed "12.5*3-"
  check "$layout: 12.5 * 3 - with the number row" "-37.50" "$(display 60)"
  key Escape
  typed "8/2+"
  check "$layout: 8 / 2 +" "4.00" "$(display 60)"
  key Escape
  typed "40375.2"
  key Return
  check "$layout: 40375.2 Return" "40,375.20" "$(display 60)"
  stop_app
done

# Every digit of a long amount with its 2 decimals is on the screen.
setxkbmap us
start_app || exit 1
typed "9876543210123.4+"
check "a long amount with 2 decimals" "9,876,543,210,123.40" "$(display 60)"
ocr_check two-decimals
screenshot two-decimals
stop_app

e2e_end
