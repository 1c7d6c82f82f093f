#!/usr/bin/env bash
# Sets everything up and runs the whole test suite:
#   1. the unit and window tests (ctest, build/);
#   2. the unit tests again under address and undefined-behaviour sanitizers,
#      and each fuzz target for a short run (clang, build-sanitize/);
#   3. the end-to-end tests of build/zumivo in a real X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== unit and window tests"
ctest --test-dir build --output-on-failure

echo "== sanitizers and fuzzers"
scripts/sanitize-and-fuzz.sh

echo "== end-to-end tests"
if [ ! -x tests/e2e/run.sh ]; then
  echo "tests/e2e/run.sh is not executable"
  exit 1
fi
tests/e2e/run.sh
echo "== all tests passed"
