#!/usr/bin/env bash
# What Paste does with a clipboard it must not take as a number, in the real
# window on X11 (xclip) and on Wayland (wl-copy): a text longer than the
# longest Paste reads (128 MiB), and, on X11, a clipboard whose owner has
# quit since it offered its text (xclip killed).  Each must open the error
# box and leave the display and the running total as they were.  On
# Wayland, weston keeps a copy of a text whose owner quits (it never
# withdraws the offer, so that case cannot be made here): the copy must
# paste, with no box.  A paste of a short text afterwards still works.
# Prints how long the refusal took (a figure, not a test).
#
#   tests/e2e/paste_limits.sh                   # both platforms
#   E2E_PLATFORM=wayland tests/e2e/paste_limits.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
ARTIFACTS=tests/e2e/artifacts/paste-limits
e2e_each_platform "${1:-}"
e2e_begin
BIG_FILE=
e2e_at_exit 'rm -f "$BIG_FILE"'
start_app || exit 1

# Pastes after $1 has set the clipboard up; then the box must be open and,
# once it is closed, the display and the running total must still be 30.
refused_paste() {
  local name=$1 started
  fresh
  kp 1 5 +
  check "$name: 15 on display before" "15" "$(display)"
  key Delete  # the Ctrl of the Copy ended the result's protection
  kp 1 5 +    # the total is now 30, and 30 on display
  "$name"
  remember_screen
  started=$(date +%s%N)
  key ctrl+v
  if box_opened; then
    echo "# $name: the box opened $((($(date +%s%N) - started) / 1000000)) ms after Ctrl+V"
    pass "$name: the paste is refused in a box"
    e2e_screenshot "$BOX" "$ARTIFACTS/$P-$name-box.png"
    key Return
    box_closed || fail "$name: the box closes"
  else
    fail "$name: the paste is refused in a box"
  fi
  e2e_clipboard_stop
  check "$name: the display is kept" "30" "$(display)"
  key Right  # the Total command: shows the running total
  check "$name: the running total is kept" "30" "$(display)"
}

text_past_the_limit() {
  BIG_FILE=$(mktemp)
  { printf '7,654 '; head -c $((128 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } >"$BIG_FILE"
  set_clipboard --file "$BIG_FILE" text/plain
}

# X11: the server drops a quit owner's selection and tells the program in
# the same step, before any key sent later; once no owner answers, the
# program has heard.  Wayland: weston offers its own copy in its place, and
# the program hears of it when it next has the focus.
clipboard_unowned() { ! timeout 5 xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1; }
clipboard_is() { [ "$(clipboard)" == "$1" ]; }
owner_gone() {
  set_clipboard 42
  e2e_clipboard_stop
  if [ "$P" == x11 ]; then
    retry 50 clipboard_unowned || echo "# the clipboard still has an owner"
  else
    retry 50 clipboard_is 42 || echo "# weston offers no copy of the text"
  fi
}

refused_paste text_past_the_limit
rm -f "$BIG_FILE"
if [ "$P" == x11 ]; then
  refused_paste owner_gone
else
  fresh
  kp 1 5 +
  owner_gone
  paste_clipboard
  check "the compositor's copy of a text whose owner quit pastes" "42" "$(display)"
fi

fresh
set_clipboard 1,234.5
paste_clipboard
check "a short text still pastes" "1,234.5" "$(display)"

e2e_end
