#!/usr/bin/env bash
# The 計算 menu's shortcuts reach the calculator, on X11 and on Wayland:
# 1 0 0 and 税込's Ctrl+Shift+I show 110; M+'s Ctrl+Shift+M, a new amount
# and MR's Ctrl+Shift+R bring the 110 back; キー列's Ctrl+Shift+B shows the
# strip, and its MR button, clicked, does what the shortcut did.  Then the
# same commands as a screen reader user reaches them, through the
# accessibility tree (tests/e2e/atspi_tape.py): each 計算 item found by the
# name a reader says and pressed by its action, never by where it is drawn;
# every item named and its shortcut told as the menu shows them, and 件数
# told checked once pressed.  The tree read goes to
# tests/e2e/artifacts/$P-bookkeeper-tree.txt.
#
#   tests/e2e/bookkeeper_keys.sh            # both platforms
#   E2E_PLATFORM=wayland tests/e2e/bookkeeper_keys.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin dbus-daemon
atspi_session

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

# The 計算 menu as the tree tells it: an item a line (role, name,
# description, key binding, checked or not).
tree=$ARTIFACTS/$P-bookkeeper-tree.txt
menu_read() { atspi items 計算 >"$tree"; }
press() { atspi press 計算 "$1" || fail "計算's $1 is found and pressed in the tree"; }
menu_read || fail "the tree holds the menu bar's 計算"
sed 's/^/# tree: /' "$tree"
# Each item as the menu shows it: its caption, the name a reader says (the
# caption, but where the program names the item for readers: the caption is
# then its description), its shortcut.
while IFS='|' read -r caption heard shortcut; do
  told=$(awk -F'\t' -v n="$heard" '$2 == n {print $2 "|" ($3 == "" ? $2 : $3) "|" $4; exit}' "$tree")
  check "the tree tells 計算's $caption" "$heard|$caption|$shortcut" "$told"
done <<'EOF'
%|パーセント|Ctrl+Shift+P
税込|税込|Ctrl+Shift+I
税抜|税抜|Ctrl+Shift+E
税率...|税率...|Ctrl+Shift+T
M+|メモリープラス|Ctrl+Shift+M
M−|メモリーマイナス|Ctrl+Shift+N
MR|メモリー呼び出し|Ctrl+Shift+R
MC|メモリークリア|Ctrl+Shift+L
GT|グランドトータル|Ctrl+Shift+G
#|非加算|Ctrl+Shift+H
件数|件数|Ctrl+Shift+K
端数処理|端数処理|
表示のみ|表示のみ|F6
四捨五入|四捨五入|F7
切り上げ|切り上げ|F8
切り捨て|切り捨て|F9
キー列|キー列|Ctrl+Shift+B
EOF

# 件数 pressed in the tree: told checked, and unchecked again once pressed
# a second time.
item_is() {  # item_is NAME checked|unchecked
  menu_read && awk -F'\t' -v n="$1" -v s="$2" '$2 == n && $5 == s {f = 1} END {exit !f}' "$tree"
}
for state in checked unchecked; do
  press 件数
  if retry 20 item_is 件数 "$state"; then
    pass "件数 pressed in the tree is told $state"
  else
    fail "件数 pressed in the tree is told $state" "$(grep 件数 "$tree")"
  fi
done

# The commands pressed in the tree.  Keys and the tree reach the program by
# two ways, each in its own order: the display read (through Copy, a key)
# before a press is what makes the keys come first.  A press returns once
# the program has run the command.
fresh
press メモリークリア
kp 1 0 0
check "the keys reach the display before the tree's 税込" "100" "$(display)"
press 税込
check "税込 pressed in the tree adds the tax" "110" "$(display)"
press メモリープラス
kp 7
check "the keys reach the display before the tree's MR" "7" "$(display)"
press メモリー呼び出し
check "MR pressed in the tree shows what M+ added since MC" "110" "$(display)"

e2e_end
