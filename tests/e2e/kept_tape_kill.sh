#!/usr/bin/env bash
# The kept tape survives SIGKILL at any moment while the user keys, in real
# display servers (Xvfb, and weston inside Xvfb).  Each round starts the
# program on the same state folder, keys a few amounts, reads the tape back
# (the confirmed point: the program has taken those keys), then sends more
# keys without waiting and kills the program after some of them.  The next
# start must show the earlier rounds' lines as they were and, under a new
# divider, a prefix of the round's keyed lines that holds every confirmed
# one; no damage is found (nothing put aside, and on X11 no notice grows the
# window).  A seed drives the amounts and the moment of the kill.
#
#   tests/e2e/kept_tape_kill.sh               # both platforms
#   E2E_PLATFORM=wayland tests/e2e/kept_tape_kill.sh --one
#   SEED=7 tests/e2e/kept_tape_kill.sh        # another sequence, or a failed one again
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin
SEED=${SEED:-20261218}
ROUNDS=${ROUNDS:-4}
RANDOM=$SEED
echo "# $P: SEED=$SEED, $ROUNDS rounds"
E2E_STATE_HOME=$(mktemp -d)
e2e_at_exit 'rm -rf "$E2E_STATE_HOME"'
folder=$E2E_STATE_HOME/zumivo

# The keypad's keycodes for amounts each followed by +.
keys_of() {  # keys_of AMOUNT...: sets CODES
  CODES=()
  local amount digit
  for amount in "$@"; do
    for ((digit = 0; digit < ${#amount}; digit++)); do CODES+=("${KP[${amount:digit:1}]}"); done
    CODES+=("${KP[+]}")
  done
}
# The tape's lines for amounts added.
lines_of() { [ $# -gt 0 ] && printf '%s\t+\n' "$@"; }

# What the last start showed, and what the round after it keyed.
shown=
keyed=()
confirmed=0
height=
for ((round = 0; round <= ROUNDS; round++)); do
  start_app --tape || { fail "round $round: the window starts"; break; }
  got=$(copied_tape)
  if ((round > 0)); then
    # The earlier rounds' lines as the last start showed them, then this
    # round's under a divider: as many as were written, in order.
    rest=$got
    if [ -n "$shown" ]; then
      [ "${got:0:${#shown}}" == "$shown" ] || fail "round $round: the earlier runs are as they were" "$got"
      rest=${got:${#shown}}
      rest=${rest#$'\n'}
    fi
    count=0
    if [ -n "$rest" ]; then
      count=$(($(wc -l <<<"$rest") - 1))
      head -1 <<<"$rest" | grep -qxE -- "$divider" || fail "round $round: the killed run under a divider" "$rest"
    fi
    if ((count < confirmed || count > ${#keyed[@]})); then
      fail "round $round: between $confirmed and ${#keyed[@]} lines come back" "$count: $rest"
    elif [ "$(tail -n +2 <<<"$rest")" != "$(lines_of "${keyed[@]:0:count}")" ]; then
      fail "round $round: the lines come back as keyed, in order" "$rest"
    else
      pass "round $round: $count of ${#keyed[@]} keyed lines come back ($confirmed confirmed), in order, after the earlier runs"
    fi
    check "round $round: no damage is put aside" "tape.journal" "$(ls "$folder")"
    if [ "$P" == x11 ]; then
      check "round $round: no notice under the display" "$height" \
        "$(timeout 5 xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: [0-9]*x//p')"
    fi
  else
    check "the first start shows an empty tape" "" "$got"
    [ "$P" == x11 ] && height=$(timeout 5 xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: [0-9]*x//p')
  fi
  shown=$got
  if ((round == ROUNDS)); then
    stop_app
    break
  fi

  before=() after=()
  for ((i = 0; i < 1 + RANDOM % 4; i++)); do before+=($((1 + RANDOM % 999))); done
  for ((i = 0; i < 2 + RANDOM % 6; i++)); do after+=($((1 + RANDOM % 999))); done
  keyed=("${before[@]}" "${after[@]}")
  keys_of "${before[@]}"
  timeout 30 xdotool key --delay 5 "${CODES[@]}"
  live=$(copied_tape)
  live=${live:${#shown}}
  live=${live#$'\n'}
  check "round $((round + 1)): the amounts keyed before the kill are on the tape" \
    "$(lines_of "${before[@]}")" "$live"
  confirmed=${#before[@]}
  keys_of "${after[@]}"
  sent=$((1 + RANDOM % ${#CODES[@]}))
  echo "# round $((round + 1)): ${keyed[*]}; killed after $sent of ${#CODES[@]} keys more"
  timeout 30 xdotool key --delay 2 "${CODES[@]:0:sent}"
  kill -KILL "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
done

e2e_end
