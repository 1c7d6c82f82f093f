#!/usr/bin/env bash
# Builds the logic and its unit tests on the software model of the extended
# format (build-soft/, no window, no benchmarks), runs them, and checks that
# the logic's own code holds no x87 instruction, so that the model is what
# ran.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-soft -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMIVO_SOFT_EXTENDED=ON \
  -DZUMIVO_WINDOW=OFF -DZUMIVO_BENCHMARKS=OFF -DZUMIVO_SANITIZE=OFF -DZUMIVO_FUZZERS=OFF > /dev/null
cmake --build build-soft
ctest --test-dir build-soft --output-on-failure -L unit

# x87 mnemonics all begin with "f" (fld, fstp, fmul, fistp, fnstcw, ...);
# no other x86 instruction does.  Elsewhere there is no x87 unit to avoid.
case "$(uname -m)" in x86_64 | i?86) ;; *) exit 0 ;; esac
found=0
for object in build-soft/calc/CMakeFiles/zumivo_calc.dir/*.o; do
  if objdump -d --no-show-raw-insn "$object" | grep -E '^\s+[0-9a-f]+:\s+f[a-z0-9]+\b'; then
    echo "x87 instructions in $object"
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "no x87 instruction in the logic built on the model"
exit "$found"
