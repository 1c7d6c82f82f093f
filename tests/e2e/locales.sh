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
cd "$(dirname "$0")/../.."
ZUMIVO=${ZUMIVO:-build/zumivo}
ARTIFACTS=tests/e2e/artifacts
LOCALES=${E2E_LOCALES:-build/e2e-locales}
mkdir -p "$ARTIFACTS"

if [ "${1:-}" != "--one" ]; then
  for locale in fr_FR de_CH; do
    tests/widget/make_locale.sh "$LOCALES" "$locale" UTF-8 >/dev/null 2>&1 ||
      { echo "could not generate $locale.UTF-8"; exit 1; }
  done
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
stop_app() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null
  APP_PID=
}
cleanup() {
  stop_app
  e2e_stop_servers
}
trap cleanup EXIT
trap 'exit 130' INT TERM

e2e_start_servers || exit 2
source tests/e2e/app.sh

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
  key ctrl+v
  check "$locale: the copied text pastes back as the same number" "$shown" "$(display)"
  key Delete
  kp 1 +
  check "$locale: and adds up as that number" "1${thousands}234${thousands}568${point}5" "$(display)"
  stop_app
done

echo "# $P: $PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ] && [ "$PASSED" -gt 0 ]
