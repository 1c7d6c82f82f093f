#!/usr/bin/env bash
# Builds the logic, its unit tests and the fuzz targets with clang under
# address and undefined-behaviour sanitizers (build-sanitize/), runs the unit
# tests there, then each fuzz target for FUZZ_SECONDS (default 20) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"

# The compiler is named on every configure: CMake keeps the first one it
# found in its cache, and the fuzz targets need clang.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DZUMIVO_WINDOW=OFF -DZUMIVO_BENCHMARKS=OFF -DZUMIVO_SANITIZE=ON -DZUMIVO_FUZZERS=ON \
  -DZUMIVO_WERROR=ON > /dev/null
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -L unit

fuzzed=0
for target in build-sanitize/fuzz_*; do
  [ -x "$target" ] || continue
  fuzzed=$((fuzzed + 1))
  name=$(basename "$target")
  corpus="build-sanitize/corpus/$name"
  mkdir -p "$corpus"
  echo "-- $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="build-sanitize/$name-" "$corpus" > "build-sanitize/$name.log" 2>&1 ||
    { tail -n 40 "build-sanitize/$name.log"; echo "$name failed"; exit 1; }
  grep -E '^(Done|#[0-9]+ *DONE)' "build-sanitize/$name.log" | tail -n 1
done
if [ "$fuzzed" -eq 0 ]; then
  echo "no fuzz target was built in build-sanitize/"
  exit 1
fi
