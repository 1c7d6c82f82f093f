#!/usr/bin/env bash
# The window under French and Swiss German numeric conventions, whose
# thousands separators lie outside ASCII (U+202F, U+2019), on X11 and on
# Wayland: the keypad point types the decimal mark, a result shows the
# locale's own separator, Copy gives that text, and pasting it back gives
# the same number.  The locales are generated into the build tree.
#
#   tests/e2e/locales.sh                       # both platforms
#   E2E_PLATFORM=wayland tests/e2e/locales.sh --one
set -uo pipefail
source "$(dirname "$0")/frame.sh"
LOCALES=${E2E_LOCALES:-build/e2e-locales}
make_locales() {
  local locale
  for locale in fr_FR de_CH; do
    tests/widget/make_locale.sh "$LOCALES" "$locale" UTF-8 >/dev/null 2>&1 ||
      { echo "could not generate $locale.UTF-8"; exit 1; }
  done
}
e2e_each_platform "${1:-}" make_locales
e2e_begin

# The program alone runs under the locale (the shell would look for it in
# the system's locales and warn).
PROGRAM=$ZUMIVO
in_locale() { exec env LOCPATH="$LOCALES" LC_ALL="$LOCALE" "$PROGRAM" "$@"; }
ZUMIVO=in_locale
# locale, its thousands separator, its decimal mark
for row in "fr_FR $'\u202f' ," "de_CH ’ ."; do
  eval "set -- $row"
  locale=$1 thousands=$2 point=$3
  LOCALE=$locale.UTF-8
  start_app || exit 1
  kp 1 2 3 4 5 6 7 . 5
  check "$locale: the keypad point types '$point'" "1234567${point}5" "$(display)"
  key Delete
  kp 1 2 3 4 5 6 7 . 5 +
  shown="1${thousands}234${thousands}567${point}5"
  check "$locale: a result shows the locale's separators" "$shown" "$(display)"
  screenshot "locale-$locale"
  key Escape
  check "$locale: Escape clears the display" "" "$(display)"
  set_clipboard "$shown"
  paste_clipboard
  check "$locale: the copied text pastes back as the same number" "$shown" "$(display)"
  key Delete
  kp 1 +
  check "$locale: and adds up as that number" "1${thousands}234${thousands}568${point}5" "$(display)"
  stop_app
done

e2e_end
