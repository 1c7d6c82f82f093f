# Shared by the end-to-end scripts (source it): the display servers, the
# clipboard and pictures of the program's window, on either platform.
#
#   E2E_PLATFORM=x11      Xvfb; the program is an X client.
#   E2E_PLATFORM=wayland  weston with its X11 back end inside Xvfb; the
#                         program is a Wayland client (QT_QPA_PLATFORM=wayland)
#                         and keys reach it through weston's X window.
#
# Keys are sent with xdotool in both cases.  Everything waits by polling
# with a bounded number of tries, never by the clock.

E2E_PLATFORM=${E2E_PLATFORM:-x11}
E2E_SERVER_PIDS=()
E2E_CLIP_PID=

# Runs a command up to `tries` times, 0.1 s apart, until it succeeds.
e2e_retry() {
  local tries=$1 i
  shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

e2e_need_tools() {  # e2e_need_tools [TOOL...]: tools needed besides the usual ones
  local tools=(Xvfb xdotool xset xdpyinfo xwininfo import convert tesseract "$@")
  if [ "$E2E_PLATFORM" == wayland ]; then tools+=(weston wl-copy wl-paste); else tools+=(xclip); fi
  local tool
  for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; return 2; }
  done
}

# Starts Xvfb on a free display (and weston inside it for Wayland); exports
# DISPLAY, XDG_RUNTIME_DIR and, for Wayland, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM.  Call e2e_stop_servers when done.
e2e_start_servers() {
  local number= numberfile
  # Xvfb picks a free display itself and names it: two suites started at
  # once never race for the same number.
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  E2E_SERVER_PIDS+=($!)
  e2e_retry 50 test -s "$numberfile" || { echo "Xvfb did not start"; return 2; }
  number=$(head -1 "$numberfile")
  rm -f "$numberfile"
  export DISPLAY=":$number"
  e2e_retry 50 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; return 2; }
  # A client that stays, as a desktop's window manager does.  An X server
  # whose last client leaves resets, and refuses the connections that come
  # meanwhile: a loaded machine's tool or program connecting just after
  # another left found no server (about 1 start in 20 under load).
  xprop -root -spy >/dev/null 2>&1 &
  E2E_SERVER_PIDS+=($!)
  E2E_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$E2E_RUNTIME_DIR
  if [ "$E2E_PLATFORM" == wayland ]; then
    # No input method, no blanking, no panel (its clock would be read as
    # digits), a plain grey background, and no fading: a killed program's
    # window fading out was once taken for the next start's, and the
    # script's clicks missed the new window.
    cat >"$E2E_RUNTIME_DIR/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff606060
close-animation=none
startup-animation=none
[input-method]
path=
INI
    export WAYLAND_DISPLAY=zumivo-e2e-$number
    weston --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --width=1024 \
      --height=700 --config="$E2E_RUNTIME_DIR/weston.ini" >"$E2E_RUNTIME_DIR/weston.log" 2>&1 &
    E2E_SERVER_PIDS+=($!)
    e2e_retry 100 test -S "$E2E_RUNTIME_DIR/$WAYLAND_DISPLAY" || { echo "weston did not start"; return 2; }
    e2e_retry 100 e2e_weston_window >/dev/null || { echo "weston has no window"; return 2; }
    export QT_QPA_PLATFORM=wayland
  else
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
  fi
}

e2e_stop_servers() {
  e2e_clipboard_stop
  local i
  for ((i = ${#E2E_SERVER_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${E2E_SERVER_PIDS[i]}" 2>/dev/null && wait "${E2E_SERVER_PIDS[i]}" 2>/dev/null
  done
  E2E_SERVER_PIDS=()
  [ -n "${E2E_RUNTIME_DIR:-}" ] && rm -rf "$E2E_RUNTIME_DIR"
}

# weston's own X window, which shows the Wayland clients and takes the keys.
e2e_weston_window() {
  local id
  id=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ {print $1; exit}')
  [ -n "$id" ] && printf '%d\n' "$id"
}

# The X window that shows the program: its own (X11) or weston's (Wayland).
e2e_app_window() {
  if [ "$E2E_PLATFORM" == wayland ]; then
    e2e_weston_window
  else
    timeout 5 xdotool search --onlyvisible --name '^Zumivo$' 2>/dev/null | head -1
  fi
}

e2e_screenshot() {  # e2e_screenshot WINDOW FILE
  import -window "$1" "$2" 2>/dev/null
}

# Every white field of a picture, "AREA X Y W H" a line.
e2e_white_fields() {  # e2e_white_fields FILE
  # Without its alpha channel: a picture of a framed window on weston has
  # one, and its white would then read srgba(255,255,255,1).
  convert "$1" -alpha off -fill black +opaque white -define connected-components:verbose=true \
    -define connected-components:area-threshold=200 -connected-components 4 null: 2>/dev/null |
    awk '/srgb\(255,255,255\)|gray\(255\)/ {print $4, $2}' |
    sed -E 's/^([0-9]+) ([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\1 \4 \5 \2 \3/'
}
# The largest white field, "X Y W H": the display's inside, or the tape
# panel's where it shows no line.
e2e_display_box() {  # e2e_display_box FILE
  e2e_white_fields "$1" | sort -n | tail -1 | cut -d' ' -f2-
}
# The display's inside, "X Y W H": the topmost white field one line high
# (at least four times as wide as high), whatever lies below it; an empty
# tape panel is a larger white field.
e2e_display_line() {  # e2e_display_line FILE
  e2e_white_fields "$1" | awk '$4 >= 4 * $5' | sort -n -k3 | head -1 | cut -d' ' -f2-
}

# The digits OCR reads in the display of a picture (enlarged, grey,
# thresholded; digits only, as separators are the least reliable glyphs).
e2e_ocr_display_digits() {  # e2e_ocr_display_digits FILE OUT_PREFIX
  local x y w h
  read -r x y w h < <(e2e_display_box "$1") || return 1
  [ -n "$h" ] || return 1
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -resize 400% \
    -threshold 60% -bordercolor white -border 20 "$2.png"
  tesseract "$2.png" - --psm 7 -c tessedit_char_whitelist=0123456789.,-E+ 2>/dev/null | tr -cd '0-9'
}

# --- input read ---------------------------------------------------------------
# Wayland: weston reads the keys and clicks that xdotool sends to its X
# window in its own time, and a wl-copy or wl-paste started meanwhile takes
# the keyboard focus first: what weston had not read yet went to that tool
# instead of the program (under load a paste check once read a stray "+").
# A pointer move sent after them is read after them, so once weston draws
# the pointer at its new place it has passed every earlier key and click on
# to the program.  The pointer goes to a corner of weston's screen that only
# the plain background covers (a window there could change it meanwhile).
E2E_CORNERS=("30 30" "994 30" "30 660" "994 660")
e2e_corner_plain() {  # e2e_corner_plain PICTURE X Y: background only there
  case $(convert "$1" -crop "16x16+$2+$3" +repage -unique-colors -format '%w %[pixel:p{0,0}]' info: 2>/dev/null) in
    "1 gray(96)" | "1 srgb(96,96,96)") return 0 ;;
    *) return 1 ;;
  esac
}
e2e_input_read() {
  [ "$E2E_PLATFORM" == wayland ] || return 0
  local win picture corner x= y=
  win=$(e2e_weston_window) || return 1
  picture=$(mktemp --suffix=.ppm)
  e2e_screenshot "$win" "$picture"
  for corner in "${E2E_CORNERS[@]}"; do
    read -r x y <<<"$corner"
    e2e_corner_plain "$picture" "$x" "$y" && break
    x=
  done
  if [ -z "$x" ]; then
    rm -f "$picture"
    echo "# no plain corner of weston's screen to move the pointer to" >&2
    return 1
  fi
  timeout 5 xdotool mousemove --window "$win" "$x" "$y"
  e2e_pointer_drawn() { e2e_screenshot "$win" "$picture" && ! e2e_corner_plain "$picture" "$x" "$y"; }
  if ! e2e_retry 100 e2e_pointer_drawn; then
    rm -f "$picture"
    echo "# weston did not draw the pointer at $x,$y" >&2
    return 1
  fi
  rm -f "$picture"
}

# --- the clipboard ------------------------------------------------------------
# wl-copy and wl-paste need the keyboard focus on weston (it has no protocol
# for clipboard managers), so each takes it for a moment; e2e_refocus gives
# it back to the program.
E2E_REFOCUS=:

e2e_clipboard_get() {
  if [ "$E2E_PLATFORM" == wayland ]; then
    e2e_input_read
    timeout 5 wl-paste --no-newline 2>/dev/null
    $E2E_REFOCUS
  else
    timeout 5 xclip -o -selection clipboard 2>/dev/null
  fi
}

# Offers text (or a file with a MIME type) as the clipboard until the next
# call or e2e_clipboard_stop.
e2e_clipboard_set() {  # e2e_clipboard_set TEXT | e2e_clipboard_set --file FILE TYPE
  e2e_clipboard_stop
  local type=text/plain
  [ "$1" == "--file" ] && type=$3
  if [ "$E2E_PLATFORM" == wayland ]; then
    e2e_input_read
    if [ "$1" == "--file" ]; then
      wl-copy --foreground --type "$type" <"$2" >/dev/null 2>&1 &
    else
      printf '%s' "$1" | wl-copy --foreground --type "$type" >/dev/null 2>&1 &
    fi
    E2E_CLIP_PID=$!
    # wl-copy owns the clipboard once its offer is there.  The program's own
    # offer (after a Copy) lists text/plain too, but never the X names that
    # wl-copy adds to a text (UTF8_STRING): without telling them apart, a
    # paste could read the program's own copy while wl-copy still reads its
    # input.
    e2e_wl_offers() {
      local types
      types=$(timeout 2 wl-paste --list-types 2>/dev/null)
      grep -qx "$type" <<<"$types" || return 1
      [[ $type != text/* ]] || grep -qx UTF8_STRING <<<"$types"
    }
    e2e_retry 300 e2e_wl_offers || echo "# wl-copy did not take the clipboard"
    $E2E_REFOCUS
  else
    [ "$type" == text/plain ] && type=UTF8_STRING
    if [ "$1" == "--file" ]; then
      xclip -i -selection clipboard -quiet -t "$type" "$2" >/dev/null 2>&1 &
    else
      printf '%s' "$1" | xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
    fi
    E2E_CLIP_PID=$!
    # xclip owns the clipboard once it offers its one type (the program's
    # own offer lists text/plain as well).
    e2e_xclip_owns() {
      local targets
      targets=$(timeout 2 xclip -o -selection clipboard -t TARGETS 2>/dev/null)
      grep -qx "$type" <<<"$targets" && ! grep -q text/plain <<<"$targets"
    }
    e2e_retry 50 e2e_xclip_owns || echo "# xclip did not take the clipboard"
  fi
}

e2e_clipboard_stop() {
  if [ -n "$E2E_CLIP_PID" ]; then
    kill "$E2E_CLIP_PID" 2>/dev/null
    wait "$E2E_CLIP_PID" 2>/dev/null
  fi
  E2E_CLIP_PID=
}

# The process that serves the clipboard now (for scripts that watch it).
e2e_clipboard_pid() { echo "$E2E_CLIP_PID"; }
