#!/usr/bin/env bash
# Sets everything up and runs the whole test suite:
#   1. the unit and window tests (ctest, build/);
#   2. the unit tests again under address and undefined-behaviour sanitizers,
#      and each fuzz target for a short run (clang, build-sanitize/);
#   3. the unit tests again on the software model of the extended format
#      (build-soft/);
#   4. the logic, the driver and the unit tests cross-built for aarch64 and
#      run under emulation (build-aarch64/);
#   5. the end-to-end tests of build/zumivo in a real X server.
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

if [ -x tests/e2e/run.sh ]; then
  echo "== end-to-end tests"
  tests/e2e/run.sh
fi
echo "== all tests passed"
