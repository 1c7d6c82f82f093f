#!/usr/bin/env bash
# The tape panel as a person sees it, on X11 and on Wayland, at scale 1 and
# 2: an amount beside a note is shown in full (OCR of the panel, enlarged),
# and so it is in the narrowest window (X11: the window made as narrow as it
# goes; Wayland: weston's Super+right-button drag).  Pictures in
# tests/e2e/artifacts/$P-tape-*.png.
#
#   tests/e2e/tape_panel.sh            # both platforms
#   E2E_PLATFORM=wayland tests/e2e/tape_panel.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
e2e_each_platform "${1:-}"
e2e_begin

# The panel's empty part is the picture's largest white field (on Wayland
# the window stands somewhere in weston's screen); its two lines of amounts
# stand right above it, the display above them.
PANEL_LINES=34  # px at scale 1: the two lines and the panel's frame

# The digits OCR reads in the panel's two lines, one string of digits a line:
# the part of the picture above the empty field (the display's foot may be
# in it), its red channel enlarged and thresholded, then once more negated,
# which reads the selected row's light text on its dark highlight.
panel_digits() {  # panel_digits FILE SCALE
  local x y w h
  read -r x y w h < <(e2e_display_box "$1") || return 1
  convert "$1" -crop "${w}x$((60 * $2))+${x}+$((y - 60 * $2))" +repage -channel R -separate \
    "$1.red.png"
  convert "$1.red.png" -resize $((800 / $2))% -threshold 50% -bordercolor white -border 20 \
    "$1.ocr.png"
  convert "$1.ocr.png" -negate -bordercolor white -border 20 "$1.ocr-negated.png"
  for picture in "$1.ocr.png" "$1.ocr-negated.png"; do
    tesseract "$picture" - --psm 6 -c tessedit_char_whitelist=0123456789., 2>/dev/null |
      tr -cd '0-9\n'
  done
}

# The digits OCR reads in the display: the panel painted over first, so that
# the display is the largest white field left.
display_digits() {  # display_digits FILE SCALE
  local x y w h
  read -r x y w h < <(e2e_display_box "$1") || return 1
  convert "$1" -fill gray -draw "rectangle $((x - 2)),$((y - PANEL_LINES * $2)) $((x + w)),$((y + h))" \
    "$1.display.png"
  e2e_ocr_display_digits "$1.display.png" "$1.display"
}

for scale in 1 2; do
  export QT_SCALE_FACTOR=$scale
  if ! start_app --tape; then
    fail "--tape starts the window at scale $scale"
    continue
  fi
  # 60304.73 + twice; a note on the second line through the correction box
  # (its amount unchanged).
  kp 6 0 3 0 4 . 7 3 + 6 0 3 0 4 . 7 3 +
  shown=$(display | tr -cd '0-9')
  key Tab Tab End
  remember_screen
  key F2
  retry 20 box_opened || fail "F2 opens the correction box at scale $scale"
  key Tab
  timeout 5 xdotool type --delay 50 "rent"
  key Return
  retry 20 box_closed || fail "Enter closes the box at scale $scale"
  key Escape
  e2e_input_read
  retry 50 settled_picture "$ARTIFACTS/$P-tape-notes-scale$scale.png"
  digits=$(panel_digits "$ARTIFACTS/$P-tape-notes-scale$scale.png" "$scale")
  echo "$digits" | sed 's/^/# OCR: /'
  check "scale $scale: both amounts beside a note read in full" yes \
    "$( (($(grep -c '^603047300000000032' <<<"$digits") >= 2)) && echo yes)"

  # As narrow as the window goes.
  if [ "$P" == x11 ]; then
    timeout 5 xdotool windowsize "$WID" 40 "$(xwininfo -id "$WID" | awk '/Height:/ {print $2}')"
  else
    # The window's right part, where weston's Super+right-button drag
    # takes its right edge.
    e2e_screenshot "$WID" "$ARTIFACTS/$P-before-narrow.png"
    read -r px py pw ph < <(e2e_display_box "$ARTIFACTS/$P-before-narrow.png")
    timeout 5 xdotool mousemove --window "$WID" $((px + pw - 4)) $((py + ph / 2)) keydown super \
      mousedown 3 mousemove_relative --sync -- -400 0 mouseup 3 keyup super
  fi
  # X11: the program has taken the resize once it answers a Copy sent
  # after it (it may have been as narrow as it goes already).  Wayland:
  # weston has passed the drag on once it draws the pointer moved after it
  # (out of the window's way).  Then the picture settles.
  if [ "$P" == x11 ]; then display >/dev/null; else e2e_input_read; fi
  retry 50 settled_picture "$ARTIFACTS/$P-tape-narrow-scale$scale.png" ||
    fail "scale $scale: the window settles after the resize"
  digits=$(panel_digits "$ARTIFACTS/$P-tape-narrow-scale$scale.png" "$scale")
  echo "$digits" | sed 's/^/# OCR: /'
  check "scale $scale: in the narrowest window too" yes \
    "$( (($(grep -c '^603047300000000032' <<<"$digits") >= 2)) && echo yes)"
  read_display=$(display_digits "$ARTIFACTS/$P-tape-narrow-scale$scale.png" "$scale")
  check "scale $scale: the display too" "$shown" "$read_display"
  key ctrl+q
  retry 50 program_ended || fail "ctrl+q ends the program"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
done

e2e_end
