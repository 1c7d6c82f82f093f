#!/usr/bin/env bash
# Started where no display server can be reached, or with a platform Qt does
# not have, the window program says so in one line on standard error and ends with status 1; it must not
# abort (Qt's own answer is SIGABRT and advice to reinstall).
# Usage: no_display.sh PATH/TO/zumivo
set -uo pipefail
program="$1"
failed=0

runtime=$(mktemp -d)  # an XDG_RUNTIME_DIR that holds no compositor socket
trap 'rm -rf "$runtime"' EXIT

# A display number with neither a socket nor a lock file: no server there.
dead=200
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

check() {
  local what="$1"
  shift
  local err status lines
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
    XDG_RUNTIME_DIR="$runtime" "$@" "$program" 2>&1 >/dev/null </dev/null)
  status=$?
  lines=$(printf '%s\n' "$err" | wc -l)
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] ||
    [[ "$err" != "zumivo: cannot connect to a display ("*")" ]]; then
    echo "$what: status $status, standard error:"
    printf '%s\n' "$err" | head -5
    failed=1
  fi
}

check "nothing set"
check "dead X display" DISPLAY=":$dead"
check "dead X display, X11 asked for" DISPLAY=":$dead" QT_QPA_PLATFORM=xcb
check "X11 asked for without DISPLAY" QT_QPA_PLATFORM=xcb
check "no compositor on WAYLAND_DISPLAY" WAYLAND_DISPLAY=zumivo-none
check "Wayland asked for, no compositor" WAYLAND_DISPLAY=zumivo-none QT_QPA_PLATFORM=wayland
check "a list, none reachable" DISPLAY=":$dead" QT_QPA_PLATFORM="wayland;xcb"
check "no runtime directory" XDG_RUNTIME_DIR= WAYLAND_DISPLAY=wayland-0
# Platforms Qt does not have abort it, whatever the display: names that are
# not Qt's, and Qt's own in other case (which Qt takes as the same name).
check "a platform Qt does not have" DISPLAY=":$dead" QT_QPA_PLATFORM=x11
check "a made-up platform" DISPLAY=":$dead" QT_QPA_PLATFORM=bogus
check "a made-up platform with arguments" QT_QPA_PLATFORM=bogus:size=1
check "Wayland in capitals, no compositor" WAYLAND_DISPLAY=zumivo-none QT_QPA_PLATFORM=Wayland
check "X11 in capitals, no server" DISPLAY=":$dead" QT_QPA_PLATFORM=XCB

exit "$failed"
