#!/usr/bin/env bash
# Sets everything up and runs the whole test suite:
#   1. the unit and window tests (ctest, build/);
#   2. the unit tests again under address and undefined-behaviour sanitizers,
#      and each fuzz target for a short run (clang, build-sanitize/);
#   3. the unit tests again on the software model of the extended format
#      (build-soft/);
#   4. the logic, the driver and the unit tests cross-built for aarch64 and
#      run under emulation (build-aarch64/);
#   5. the end-to-end tests of build/zumivo on X11 (Xvfb) and on Wayland
#      (weston inside Xvfb), failed clipboard transfers and the separators
#      of French and Swiss German locales included;
#   6. the Debian package: built into dist/ and checked with lintian, then
#      installed, the end-to-end tests run against /usr/bin/zumivo, and
#      removed again (a real installation: run as root or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== unit and window tests"
ctest --test-dir build --output-on-failure

echo "== sanitizers and fuzzers"
scripts/sanitize-and-fuzz.sh

echo "== unit tests on the software extended format"
scripts/soft-extended-test.sh

echo "== aarch64 cross-build under emulation"
scripts/cross-test.sh

echo "== end-to-end tests"
if [ ! -x tests/e2e/run.sh ]; then
  echo "tests/e2e/run.sh is not executable"
  exit 1
fi
tests/e2e/run.sh

echo "== end-to-end: correcting the tape"
tests/e2e/tape_corrections.sh

echo "== end-to-end: the tape kept across SIGKILL and 終了"
tests/e2e/kept_tape.sh

echo "== end-to-end: the kept tape after SIGKILL at seeded moments while keying"
tests/e2e/kept_tape_kill.sh

echo "== end-to-end: the tape panel's amounts in full beside notes, narrow, scale 1 and 2"
tests/e2e/tape_panel.sh

echo "== end-to-end: what a screen reader finds and hears of the tape and the display"
tests/e2e/accessibility.sh

echo "== end-to-end: failed clipboard transfers"
tests/e2e/clipboard_failures.sh

echo "== end-to-end: texts past the paste limit, a clipboard whose owner quit"
tests/e2e/paste_limits.sh

echo "== end-to-end: the number row on four keyboard layouts, two decimals"
tests/e2e/number_row.sh

echo "== end-to-end: separators of French and Swiss German locales"
tests/e2e/locales.sh

echo "== end-to-end: the window's title bar on Wayland"
tests/e2e/wayland_frame.sh

echo "== end-to-end: Escapes out of the menu bar"
tests/e2e/menu_keys.sh

echo "== end-to-end: the 計算 menu's shortcuts"
tests/e2e/bookkeeper_keys.sh

echo "== Debian package"
scripts/package.sh

echo "== installed package"
tests/install/run.sh
echo "== all tests passed"
