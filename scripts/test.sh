#!/usr/bin/env bash
# Sets everything up and runs the whole test suite:
#   1. the unit and window tests (ctest, build/);
#   2. the unit tests again under address and undefined-behaviour sanitizers,
#      and each fuzz target for a short run (clang, build-sanitize/);
#   3. the end-to-end tests of build/zumivo on X11 (Xvfb) and on Wayland
#      (weston inside Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== unit and window tests"
ctest --test-dir build --output-on-failure

echo "== sanitizers and fuzzers"
scripts/sanitize-and-fuzz.sh

if [ -x tests/e2e/run.sh ]; then
  echo "== end-to-end tests"
  tests/e2e/run.sh
fi
echo "== all tests passed"
