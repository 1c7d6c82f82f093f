# Driving the program's window in the end-to-end scripts (tests/e2e/frame.sh
# sources it): the keypad's keycodes, the checks' tally, starting and
# stopping the program, keys, reading the display through Copy, the boxes
# and OCR.  It uses ZUMIVO (the program), ARTIFACTS (where pictures go) and
# P (the platform's name in check names and file names).

# Keypad keycodes of Xvfb's default keymap (xmodmap -pke | grep KP_).
declare -A KP=([0]=90 [1]=87 [2]=88 [3]=89 [4]=83 [5]=84 [6]=85 [7]=79 [8]=80 [9]=81
               [.]=91 [+]=86 [-]=82 [*]=63 [/]=106 [Enter]=104)
NUMLOCK_KEYCODE=77

PASSED=0 FAILED=0
pass() { PASSED=$((PASSED + 1)); echo "ok - $P: $1"; }
fail() { FAILED=$((FAILED + 1)); echo "not ok - $P: $1${2:+: $2}"; }
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1" "expected '$2', got '${3:0:60}'"; fi
}
retry() { e2e_retry "$@"; }

# X11: the program's windows by title (the boxes are windows of their own).
visible_windows() { timeout 5 xdotool search --onlyvisible --name '^Zumivo$' 2>/dev/null; }
window_count() { visible_windows | wc -l; }
at_least_windows() { [ "$(window_count)" -ge "$1" ]; }
exactly_windows() { [ "$(window_count)" -eq "$1" ]; }
program_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
window_or_ended() { at_least_windows 1 || program_ended; }

screenshot() { e2e_screenshot "$WID" "$ARTIFACTS/$P-$1.png"; }

# Where the display's white inside is in the window's picture; the other
# controls sit at fixed offsets from it (the display's frame is 1 px, the
# menu bar 18 px: the layout at 96 dpi).
display_seen() {
  e2e_screenshot "$WID" "$ARTIFACTS/$P-locate.png"
  read -r DX DY DW DH < <(e2e_display_line "$ARTIFACTS/$P-locate.png")
  [ -n "${DH:-}" ] && [ "$DH" -gt 10 ]
}
# The click reaches the program before any key sent after it (the X server,
# and weston, pass them on in order); a wl-copy or wl-paste that would take
# the keyboard focus first waits until weston has read it (e2e_input_read).
click_at() {  # click_at X Y, in the picture's coordinates
  timeout 5 xdotool mousemove --window "$WID" "$1" "$2" click 1
}
click_total() { click_at $((DX - 30)) $((DY + 10)); }
# The bar reads 終了 編集 計算 ﾊﾞｰｼﾞｮﾝ; ﾊﾞｰｼﾞｮﾝ is the fourth.
click_version_item() { click_at $((DX + 84)) $((DY - 18)); }
# Wayland: a click on the empty end of the menu bar gives the program the
# keyboard back after wl-copy or wl-paste took it (and, unlike the title
# bar, means nothing when it comes twice in a row).
refocus() { click_at $((DX + DW - 10)) $((DY - 18)); }
if [ "$P" == wayland ]; then E2E_REFOCUS=refocus; fi

# Each start keeps its tape in a state folder of its own, so that no check
# sees a tape an earlier start kept (and the user's own is never touched); a
# script that restarts the program on purpose names one in E2E_STATE_HOME.
# What the program was doing when its window did not come: whether it runs,
# each thread's state and wait, the windows it has made (mapped or not), and
# its stacks where gdb is installed.
describe_app() {
  local task
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" 2>/dev/null
    echo "# the program has ended (status $?)"
    return
  fi
  for task in /proc/"$APP_PID"/task/*; do
    echo "# thread $(cat "$task/comm" 2>/dev/null): $(awk '{print $3}' "$task/stat" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null)"
  done
  xwininfo -root -tree 2>/dev/null | grep -i zumivo | sed 's/^/# /'
  if command -v gdb >/dev/null; then
    timeout 30 gdb -p "$APP_PID" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(#|Thread)' | sed 's/^/# /'
  fi
}

APP_PID=
start_app() {  # start_app [OPTION...]
  local state=${E2E_STATE_HOME:-$(mktemp -d "${TMPDIR:-/tmp}/zumivo-e2e-state.XXXXXX")}
  local log="$ARTIFACTS/$P-$(basename "$0" .sh)-zumivo${1:-}.log"
  XDG_STATE_HOME=$state "$ZUMIVO" "$@" >"$log" 2>&1 &
  APP_PID=$!
  if [ "$P" == x11 ] && ! { retry 300 window_or_ended && ! program_ended; }; then
    echo "the window did not appear (no X window)"
    sed 's/^/# log: /' "$log" | head -5
    describe_app
    return 1
  fi
  WID=$(e2e_app_window)
  retry 300 display_seen || { echo "the window did not appear (no display seen)"; return 1; }
  timeout 5 xdotool windowfocus --sync "$WID"
  if [ "$P" == wayland ]; then refocus; fi
}

# Ends the program if it still runs (a script's own restarts, and its end).
stop_app() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  APP_PID=
}

# The accessibility tree, as a screen reader reads it (atspi_tape.py): on a
# private session bus, where the accessibility bus and registry start on
# demand and nothing of the user's desktop is touched; the program started
# after shows its tree there.  The script's e2e_begin names dbus-daemon.
atspi_session() {
  if ! { [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; }; then
    echo "no pyatspi for /usr/bin/python3 (scripts/setup.sh installs python3-pyatspi)"
    exit 2
  fi
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || { echo "no dbus-daemon"; exit 2; }
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  export DBUS_SESSION_BUS_ADDRESS
  BUS_PID=$(sed -n 2p <<<"$bus")
  e2e_at_exit 'kill "$BUS_PID" 2>/dev/null'
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
atspi() { timeout 60 /usr/bin/python3 tests/e2e/atspi_tape.py "$@"; }

kp() { for k in "$@"; do timeout 5 xdotool key "${KP[$k]}"; done; }
key() { timeout 5 xdotool key "$@"; }

# The display text, through the program's Copy command.  The clipboard holds
# a marker first, so that a Copy still waiting in the program's queue is not
# mistaken for an empty display.  The Ctrl key-down leaves a result
# protected (a modifier alone is no edit); the scenarios press Delete (clear
# entry) before keying on all the same.
CLIP_MARK="--no-copy-yet--"
clipboard() { e2e_clipboard_get; }
copied() { [ "$(clipboard | head -c ${#CLIP_MARK})" != "$CLIP_MARK" ]; }
display() {
  set_clipboard "$CLIP_MARK"
  key ctrl+c
  if retry "${1:-20}" copied; then clipboard; fi
}

# Sum, Entry, the pending operation all back to nothing: Escape clears the
# total and the entry, and + settles a shown total or a pending * or /.
fresh() {
  key Escape
  kp +
  key Escape
}

set_clipboard() { e2e_clipboard_set "$@"; }

numlock_state() { xset q | sed -n 's/.*Num Lock: *\([a-z]*\).*/\1/p'; }

# A box opened over the main window.  X11: a second window, which gets the
# focus.  Wayland: weston's picture changes (weston gives the box the focus).
# The picture to differ from is a settled one: a key sent just before (End
# in the tape, say) may still be drawing, and its change is no box.
BEFORE_BOX=
pictures_differ() {  # pictures_differ FILE FILE MIN: more than MIN pixels differ
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)
  [ "${differing%.*}" -gt "$3" ] 2>/dev/null
}
# Two pictures in a row alike, but for a caret's blink (one column of a
# text field): the program has drawn what it was asked to so far.
settled_picture() {  # settled_picture FILE
  e2e_screenshot "$WID" "$1.earlier.png" && e2e_screenshot "$WID" "$1" &&
    ! pictures_differ "$1.earlier.png" "$1" 60
}
remember_screen() {
  BEFORE_BOX="$ARTIFACTS/$P-before-box.png"
  e2e_input_read
  retry 50 settled_picture "$BEFORE_BOX" || echo "# the window did not settle before the box"
}
screen_changed() {
  e2e_screenshot "$WID" "$ARTIFACTS/$P-now.png"
  pictures_differ "$BEFORE_BOX" "$ARTIFACTS/$P-now.png" 5000
}
# Changed, and done changing: a box drawn whole, not the window beneath it
# still catching up.
screen_changed_settled() {
  settled_picture "$ARTIFACTS/$P-now.png" &&
    pictures_differ "$BEFORE_BOX" "$ARTIFACTS/$P-now.png" 5000
}
focused_window() { timeout 5 xdotool getwindowfocus 2>/dev/null; }
focus_is() { [ "$(focused_window)" == "$1" ]; }
box_opened() {
  if [ "$P" == x11 ]; then
    retry 50 at_least_windows 2 || return 1
    BOX=$(visible_windows | grep -vx "$WID" | head -1)
    timeout 5 xdotool windowfocus --sync "$BOX" 2>/dev/null
    retry 50 focus_is "$BOX"
  else
    # Drawn means mapped, and weston gives a window it maps the focus.
    retry 50 screen_changed && retry 50 screen_changed_settled || return 1
    BOX=$WID
  fi
}
box_closed() {
  if [ "$P" == x11 ]; then
    # Keys sent before the main window has the focus back go nowhere.
    retry 50 exactly_windows 1 && retry 50 focus_is "$WID"
  else
    # The picture with the box open is the one to differ from now.
    cp "$ARTIFACTS/$P-now.png" "$BEFORE_BOX"
    retry 50 screen_changed && display_seen
  fi
}

# The tape panel's context menu, opened by a right click on the panel (under
# the display: client (6, 36), 150 px high) and shown; the copy command is
# its first item.
open_tape_menu() {
  remember_screen
  timeout 5 xdotool mousemove --window "$WID" $((DX + 53)) $((DY + 102)) click 3
  retry 50 screen_changed
}

# The tape panel's text, through its context menu's first item (コピー):
# answered once the program has taken every key sent before it.
copied_tape() {
  set_clipboard "$CLIP_MARK"
  if ! open_tape_menu; then
    # Said as the text, so that no check of the tape's text passes on it.
    screenshot tape-menu-missing
    echo "(no menu opened on the tape: $P-tape-menu-missing.png)"
    return 1
  fi
  key Down Return
  retry 20 copied && clipboard
  [ "$P" == wayland ] && refocus
}
# An earlier run's divider in that text, naming the minute it started.
divider='── [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} ──'

# Paste, and the display redrawn with what it read: the program is done
# with the clipboard before the next step replaces it (the owner of a paste
# not yet read would be gone, and the paste with it).  A paste that leaves
# the display as it was (or opens a box) is for the checks after to judge.
# The caret's blink changes no more pixels than the display is high (one
# column); a digit changes more.
display_picture() {  # display_picture FILE: the display's inside alone
  local whole="$ARTIFACTS/$P-whole.png"
  e2e_screenshot "$WID" "$whole" && convert "$whole" -crop "${DW}x${DH}+${DX}+${DY}" +repage "$1"
}
display_redrawn() {
  display_picture "$ARTIFACTS/$P-display-now.png" || return 1
  local differing
  differing=$(compare -metric AE "$ARTIFACTS/$P-display-before.png" "$ARTIFACTS/$P-display-now.png" null: 2>&1 | cut -d' ' -f1)
  [ "${differing%.*}" -gt "$DH" ] 2>/dev/null
}
paste_clipboard() {
  display_picture "$ARTIFACTS/$P-display-before.png"
  key ctrl+v
  retry 50 display_redrawn || echo "# the display did not change after Ctrl+V"
}

# The digits OCR reads on the display must be the digits the display holds.
ocr_check() {  # ocr_check NAME
  local held seen
  held=$(display)
  screenshot "ocr-$1"
  seen=$(e2e_ocr_display_digits "$ARTIFACTS/$P-ocr-$1.png" "$ARTIFACTS/$P-ocr-$1-read")
  check "the window shows every digit of $held" "$(tr -cd '0-9' <<<"$held")" "$seen"
}
