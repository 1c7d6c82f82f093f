#!/usr/bin/env bash
# The kept tape, in real display servers (Xvfb, and weston inside Xvfb): a
# column keyed, the program killed with SIGKILL and started again shows the
# same lines above a divider naming the earlier run; the same after 終了
# (Ctrl+Q).  The display and the running total start empty and 0 each time.
#
#   tests/e2e/kept_tape.sh                    # both platforms
#   E2E_PLATFORM=wayland tests/e2e/kept_tape.sh --one
#   ZUMIVO=/usr/bin/zumivo tests/e2e/kept_tape.sh
set -uo pipefail
cd "$(dirname "$0")/../.."
ZUMIVO=${ZUMIVO:-build/zumivo}
ARTIFACTS=tests/e2e/artifacts
mkdir -p "$ARTIFACTS"

if [ "${1:-}" != "--one" ]; then
  status=0
  for platform in x11 wayland; do
    echo "# --- $platform"
    E2E_PLATFORM=$platform "$0" --one || status=1
  done
  exit $status
fi

source tests/e2e/lib.sh
e2e_need_tools || exit 2
[ -x "$ZUMIVO" ] || { echo "no program at $ZUMIVO: build it first"; exit 2; }
P=$E2E_PLATFORM

APP_PID=
E2E_STATE_HOME=$(mktemp -d)
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  e2e_stop_servers
  rm -rf "$E2E_STATE_HOME"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

e2e_start_servers || exit 2
export LC_ALL=C.UTF-8
source tests/e2e/app.sh

# The tape panel's text, through its context menu's first item (コピー).
# The panel lies under the display: client (6, 36), 150 px high.
copied_tape() {
  set_clipboard "$CLIP_MARK"
  timeout 5 xdotool mousemove --window "$WID" $((DX + 53)) $((DY + 102)) click 3
  sleep 0.5
  key Down Return
  retry 20 copied && clipboard
  [ "$P" == wayland ] && refocus
}
divider='── [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} ──'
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
  tape_matches "$got" "${first[@]}" "$divider" '0	◇' ||
    fail "after SIGKILL, the keyed lines above a divider" "$got"
  [ "$FAILED" -eq 0 ] && pass "after SIGKILL, the keyed lines above a divider"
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
  if tape_matches "$got" "${first[@]}" "$divider" '0	◇' '0	\*' "${second[@]}" "$divider" '0	◇'; then
    pass "after 終了, each run's lines above its divider"
  else
    fail "after 終了, each run's lines above its divider" "$got"
  fi
  screenshot kept-after-quit
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
