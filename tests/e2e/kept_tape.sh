#!/usr/bin/env bash
# The kept tape, in real display servers (Xvfb, and weston inside Xvfb): a
# column keyed, the program killed with SIGKILL and started again shows the
# same lines under a divider naming the earlier run; the same after 終了
# (Ctrl+Q).  The display and the running total start empty and 0 each time.
# テープをクリア (answered はい) then 元に戻す (Ctrl+Z in the panel), then
# SIGKILL: every run is back at the next start.  The disk then refusing the
# journal's writes (the file-size limit lowered under the running program):
# no box opens, every key typed meanwhile reaches the total, a notice at the
# window's foot says so, and the lines kept before it come back.  A link at
# the journal's name is not written through.
#
#   tests/e2e/kept_tape.sh                    # both platforms
#   E2E_PLATFORM=wayland tests/e2e/kept_tape.sh --one
#   ZUMIVO=/usr/bin/zumivo tests/e2e/kept_tape.sh
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin
# One state folder for every start: each start must find the tape the one
# before kept.
E2E_STATE_HOME=$(mktemp -d)
e2e_at_exit 'rm -rf "$E2E_STATE_HOME"'

# Every line of the tape as the regular expression it must match.
tape_matches() {  # tape_matches TEXT LINE-PATTERN...
  local text=$1
  shift
  local want
  want=$(printf '%s\n' "$@")
  [ "$(wc -l <<<"$text")" -eq "$#" ] &&
    paste -d '\n' <(printf '%s\n' "$text") <(printf '%s\n' "$want") |
    while IFS= read -r got && IFS= read -r pattern; do
      grep -qxE -- "$pattern" <<<"$got" || exit 1
    done
}
# The question box (its caption テープをクリア) over the window.  X11: a
# window of its own, given the focus; Wayland: weston's picture changes.
question_windows() { timeout 5 xdotool search --onlyvisible --name '^テープをクリア$' 2>/dev/null; }
question_opened() {
  if [ "$P" == x11 ]; then
    retry 50 question_windows || return 1
    local question
    question=$(question_windows | head -1)
    timeout 5 xdotool windowfocus --sync "$question" 2>/dev/null
    retry 50 focus_is "$question"
  else
    retry 50 question_drawn
  fi
}
# Wayland: the menu closing changes the picture as well; the question is
# there when the picture differs both from the window before the menu and
# from the menu still open (MENU_SHOWN), and has settled.
question_drawn() {
  settled_picture "$ARTIFACTS/$P-now.png" &&
    pictures_differ "$BEFORE_BOX" "$ARTIFACTS/$P-now.png" 15000 &&
    pictures_differ "$MENU_SHOWN" "$ARTIFACTS/$P-now.png" 5000
}
question_closed() {
  if [ "$P" == x11 ]; then
    ! question_windows >/dev/null
  else
    cp "$ARTIFACTS/$P-now.png" "$BEFORE_BOX"
    retry 50 screen_changed
  fi
}
starts_fresh() {  # starts_fresh WHEN
  check "$1: the display starts empty" "" "$(display 5)"
  key Right  # Total
  check "$1: the running total starts at 0" "0" "$(display)"
}

first=('12	\+' '34	\+' '5	-')
second=('7	\+')
if start_app --tape; then
  kp 1 2 + 3 4 + 5 -
  check "the column is keyed" "41" "$(display)"
  kill -KILL "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
else
  fail "the window starts"
fi

if start_app --tape; then
  starts_fresh "after SIGKILL"
  got=$(copied_tape)
  tape_matches "$got" "$divider" "${first[@]}" '0	◇' ||
    fail "after SIGKILL, the keyed lines under a divider" "$got"
  [ "$FAILED" -eq 0 ] && pass "after SIGKILL, the keyed lines under a divider"
  screenshot kept-after-kill
  key Right  # Total again: cleared
  key Delete
  kp 7 +
  key ctrl+q
  retry 50 program_ended || fail "ctrl+q ends the program"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
fi

if start_app --tape; then
  starts_fresh "after 終了"
  got=$(copied_tape)
  after_quit=("$divider" "${first[@]}" "$divider" '0	◇' '0	\*' "${second[@]}" '0	◇')
  if tape_matches "$got" "${after_quit[@]}"; then
    pass "after 終了, each run's lines under its divider"
  else
    fail "after 終了, each run's lines under its divider" "$got"
  fi
  screenshot kept-after-quit

  # テープをクリア from the panel's menu; the question answered はい (Y).
  open_tape_menu || fail "a right click on the tape opens its menu"
  MENU_SHOWN="$ARTIFACTS/$P-menu-shown.png"
  cp "$ARTIFACTS/$P-now.png" "$MENU_SHOWN"
  key Down Down Down Down Down Return
  if question_opened; then
    screenshot clear-question
    key y
    retry 50 question_closed || fail "はい closes the question"
  else
    fail "テープをクリア asks before it removes the earlier runs"
  fi
  [ "$P" == wayland ] && refocus
  got=$(copied_tape)
  check "テープをクリア empties the tape" "" "$got"
  kp 8 +
  key Tab Tab ctrl+z Escape  # 元に戻す, in the panel
  got=$(copied_tape)
  undone=("${after_quit[@]}" '8	\+')
  # At the next start this run is an earlier one, under its own divider.
  kept=("$divider" "${first[@]}" "$divider" '0	◇' '0	\*' "${second[@]}" "$divider" '0	◇' '8	\+')
  if tape_matches "$got" "${undone[@]}"; then
    pass "元に戻す brings every run back, before the line keyed since"
  else
    fail "元に戻す brings every run back, before the line keyed since" "$got"
  fi
  screenshot kept-undone
  kill -KILL "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
fi

if start_app --tape; then
  got=$(copied_tape)
  if tape_matches "$got" "${kept[@]}"; then
    pass "after an undone clear and SIGKILL, every run is kept"
  else
    fail "after an undone clear and SIGKILL, every run is kept" "$got"
  fi
  screenshot kept-after-undo

  journal=$E2E_STATE_HOME/zumivo/tape.journal
  if [ "$P" == x11 ]; then
    # Room for this run's first record and two lines: the third key's write
    # fails as on a full disk.
    prlimit --pid "$APP_PID" --fsize=$(($(stat -c %s "$journal") + 60))
  else
    # Under weston the file-size limit would hold for the shared memory the
    # window draws into as well: there the journal is removed after the
    # second line instead, which the program also reports.
    journal_removed=1
  fi
  kp 1 + 2 +
  if [ -n "${journal_removed:-}" ]; then
    # Both lines are kept once the program has taken both keys: the Copy
    # is answered after them.
    check "the two lines are keyed" "3" "$(display)"
    rm "$journal"
  fi
  [ "$P" == x11 ] && height_before=$(timeout 5 xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: [0-9]*x//p')
  # 100 pairs of 2 + typed 4 ms apart while the writes fail: a box opened
  # by the failure would take some of them from the total.
  typed=()
  for _ in $(seq 100); do typed+=("${KP[2]}" "${KP[+]}"); done
  timeout 60 xdotool key --delay 4 "${typed[@]}"
  # The Copy comes after 200 keys, each with its failed write: it is
  # answered when the program has worked through them all.
  check "every key typed while the writes fail reaches the total" "203" "$(display 100)"
  screenshot write-failed
  if [ "$P" == x11 ]; then
    check "no box opens when the writes fail" 1 "$(window_count)"
    height_after=$(timeout 5 xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: [0-9]*x//p')
    if [ "${height_after:-0}" -gt "${height_before:-0}" ]; then
      pass "the window grows by the notice that the tape is not kept"
    else
      fail "the window grows by the notice that the tape is not kept" "$height_before -> $height_after"
    fi
  fi
  kp 4 +
  check "keying goes on" "207" "$(display)"
  kill -KILL "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
fi

if start_app --tape; then
  got=$(copied_tape)
  if [ -n "${journal_removed:-}" ]; then
    # The user's removal stands: nothing comes back.
    check "after the journal was removed, nothing comes back" "" "$got"
  elif tape_matches "$got" "${kept[@]}" "$divider" '1	\+' '2	\+'; then
    pass "after a failed write, the lines kept before it come back"
  else
    fail "after a failed write, the lines kept before it come back" "$got"
  fi
  [ "$P" == x11 ] && check "no damage is found after a failed write" 1 "$(window_count)"
  screenshot kept-after-failed-write
  # One window at a time: the next start looks for the program's window.
  stop_app
fi

# A link at the journal's name (to a file of the user's): nothing is written
# through it, it is left as it is, keying goes on and the notice says why.
E2E_STATE_HOME=$(mktemp -d)
e2e_at_exit "rm -rf '$E2E_STATE_HOME'"
victim=$E2E_STATE_HOME/precious.txt
echo precious >"$victim"
mkdir -m 0700 "$E2E_STATE_HOME/zumivo"
ln -s "$victim" "$E2E_STATE_HOME/zumivo/tape.journal"
if start_app --tape; then
  kp 5 + 6 +
  check "with a link at the journal's name, keying goes on" "11" "$(display)"
  screenshot link-refused
  kill -KILL "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
  check "nothing is written through a link at the journal's name" "precious" "$(cat "$victim")"
  check "the link is left as it is" "$victim" "$(readlink "$E2E_STATE_HOME/zumivo/tape.journal")"
  check "nothing is put beside it" "tape.journal" "$(ls "$E2E_STATE_HOME/zumivo")"
fi

e2e_end
