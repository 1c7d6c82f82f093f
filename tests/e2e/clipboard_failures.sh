#!/usr/bin/env bash
# A paste whose clipboard transfer fails, in a real X server: the owner stops
# answering (xclip stopped with SIGSTOP) or dies in the middle of a large
# transfer.  Either way the exception box must open and the running total
# and the display must stay as they were.  Prints how long each paste took
# to give up (a figure, not a test).
#
#   tests/e2e/clipboard_failures.sh              # tests build/zumivo
#   ZUMIVO=other/zumivo tests/e2e/clipboard_failures.sh
set -uo pipefail
# The owner's failures are made with xclip: on X11 alone.
E2E_PLATFORM=x11
source "$(dirname "$0")/frame.sh"
E2E_PLATFORMS=(x11)
e2e_each_platform "${1:-}"
e2e_begin
CLIP_PID= BIG_FILE= KILLER_PID=
e2e_at_exit '[ -n "$KILLER_PID" ] && kill "$KILLER_PID" 2>/dev/null && wait "$KILLER_PID" 2>/dev/null'
e2e_at_exit stop_clipboard_owner
e2e_at_exit 'rm -f "$BIG_FILE"'

now_ms() { date +%s%3N; }

stop_clipboard_owner() {
  [ -n "$CLIP_PID" ] || return 0
  kill -CONT "$CLIP_PID" 2>/dev/null
  kill "$CLIP_PID" 2>/dev/null
  wait "$CLIP_PID" 2>/dev/null
  CLIP_PID=
}
# Serves a text (or, with --file, a file) as the clipboard's UTF8_STRING.
serve_clipboard() {
  stop_clipboard_owner
  if [ "$1" == --file ]; then
    xclip -i -selection clipboard -quiet -t UTF8_STRING "$2" >/dev/null 2>&1 &
  else
    xclip -i -selection clipboard -quiet -t UTF8_STRING < <(printf '%s' "$1") >/dev/null 2>&1 &
  fi
  CLIP_PID=$!
  # xclip offers its one type; the program's own offer lists text/plain too.
  xclip_owns() {
    local targets
    targets=$(timeout 2 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
    grep -qx UTF8_STRING <<<"$targets" && ! grep -q text/plain <<<"$targets"
  }
  retry 300 xclip_owns || echo "# xclip did not take the clipboard"
}

# The display text through the program's Copy command (the clipboard holds
# a marker first, so that a Copy still on its way is not taken for it).
MARK="--no-copy-yet--"
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
copied() { [ "$(clipboard | head -c ${#MARK})" != "$MARK" ]; }
display() {
  serve_clipboard "$MARK"
  key ctrl+c
  if retry 20 copied; then clipboard; fi
}

start_app || exit 1

# Pastes while the clipboard's owner fails as $1 says; then the box must be
# open and, once closed, the display and the total must still be 15.
failed_paste() {
  local name=$1 started box_ms
  key Escape  # everything back to nothing: + settles a shown total
  kp +
  key Escape
  kp 1 5 +
  check "$name: 15 on display before" "15" "$(display)"
  key Delete  # the Ctrl of the Copy ended the result's protection; Delete reads nothing
  kp 1 5 +    # 15 + 15: the total is now 30, and 30 on display
  "$name"
  started=$(now_ms)
  key ctrl+v
  if retry 300 at_least_windows 2; then
    box_ms=$(($(now_ms) - started))
    echo "# $name: the box opened ${box_ms} ms after Ctrl+V"
    pass "$name: the failure is reported in a box"
    key Return
    retry 50 exactly_windows 1 || fail "$name: the box closes" "$(window_count) windows"
  else
    fail "$name: the failure is reported in a box" "no box within 30 s"
  fi
  stop_clipboard_owner
  check "$name: the display is kept" "30" "$(display)"
  key Right  # the Total command: shows the running total
  check "$name: the running total is kept" "30" "$(display)"
}

owner_stopped() {
  serve_clipboard 99
  kill -STOP "$CLIP_PID"
}

owner_dies_mid_transfer() {
  BIG_FILE=$(mktemp)
  { printf '7,654 '; head -c $((300 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; } >"$BIG_FILE"
  serve_clipboard --file "$BIG_FILE"
  # Kill xclip once it has sent a part of the text.
  (
    sent() { [ "$(sed -n 's/^wchar: //p' "/proc/$CLIP_PID/io" 2>/dev/null || echo 0)" -ge $((20 * 1024 * 1024)) ]; }
    retry 600 sent
    kill -9 "$CLIP_PID" 2>/dev/null
  ) &
  KILLER_PID=$!
}

failed_paste owner_stopped
failed_paste owner_dies_mid_transfer
wait "$KILLER_PID"

# And a clipboard that works pastes as ever.
serve_clipboard 1,234.5
key ctrl+v
check "a readable clipboard still pastes" "1,234.5" "$(display)"

e2e_end
