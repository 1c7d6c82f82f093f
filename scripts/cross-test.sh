#!/usr/bin/env bash
# Cross-builds the logic, the conformance driver and the unit tests for
# aarch64 (build-aarch64/, Debian's cross compiler; there the software model
# of the extended format is the only one), runs the unit tests and the
# driver's own test under qemu, and checks that stroke sessions give
# byte-identical answers from build/zumivo-batch (x87) and
# build-aarch64/zumivo-batch (the model, emulated).
set -euo pipefail
cd "$(dirname "$0")/.."

case "$(uname -m)" in
  aarch64 | arm64)
    echo "native aarch64: build/ already runs the software model; nothing to cross-build"
    exit 0
    ;;
esac
emulator=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)

cmake -S . -B build-aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMIVO_WINDOW=OFF -DZUMIVO_BENCHMARKS=OFF \
  -DZUMIVO_SANITIZE=OFF -DZUMIVO_FUZZERS=OFF > /dev/null
cmake --build build-aarch64
readelf -h build-aarch64/zumivo-batch | grep -q 'AArch64' || { echo "build-aarch64/zumivo-batch is not an aarch64 program"; exit 1; }

# The unit tests and the driver's test; the toolchain file makes ctest start
# each program under qemu.
ctest --test-dir build-aarch64 --output-on-failure -L unit

# Stroke sessions, and display texts and readings of many values, through
# both drivers.
[ -x build/zumivo-batch ] || { echo "build/zumivo-batch is missing: run scripts/setup.sh first"; exit 1; }
keys() {  # a keypad session as stroke requests: digits . + - * / = (Enter) t (Total)
  local text="$1" i c
  for ((i = 0; i < ${#text}; i++)); do
    c="${text:i:1}"
    case "$c" in
      [0-9]) echo "stroke $((96 + c))" ;;
      .) echo "stroke 110" ;;
      +) echo "stroke 107" ;;
      -) echo "stroke 109" ;;
      '*') echo "stroke 106" ;;
      /) echo "stroke 111" ;;
      =) echo "stroke 13" ;;
      t) echo "total" ;;
    esac
  done
}
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
sessions=$(
  keys "1000/3+100.1+200.2+1234.5678*3-0.1+0.2=tt"
  echo reset
  keys "123456789012345678*1000000+99999999999999999999*99999999999999999999*+t"
  echo reset
  keys "1/3*3-2/3-7/0+0/0+5-.-t1.5*2.5/0.0000001+"
  echo reset
  for text in 1.7976931348623159e308 9e4932 1.18e4932 -NAN +INF 4.9e-324 3343702508.997823 \
    9007199254740993.0000000000001 1e-400 "  -3.25e2xyz"; do
    echo "paste $(hex "$text")"
    keys "*2+1/3-"
  done
  RANDOM=2026
  for ((i = 0; i < 400; i++)); do
    case $((RANDOM % 10)) in
      0) keys "+" ;; 1) keys "-" ;; 2) keys "*" ;; 3) keys "/" ;; 4) keys "=" ;; 5) keys "t" ;;
      *) keys "$((RANDOM * RANDOM)).$((RANDOM % 1000))" ;;
    esac
  done
  for ((i = 0; i < 3000; i++)); do
    printf 'format %04x%04x%04x%04x\n' $((RANDOM * 2 % 65536 + RANDOM % 2)) $((RANDOM * 2 % 65536)) \
      $((RANDOM * 2 % 65536 + RANDOM % 2)) $((RANDOM * 2 % 65536 + RANDOM % 2))
    echo "read $(hex "$((RANDOM * RANDOM)).$((RANDOM * RANDOM))e$((RANDOM % 700 - 350))")"
  done
)
x87=$(printf '%s\n' "$sessions" | build/zumivo-batch)
model=$(printf '%s\n' "$sessions" | "${emulator[@]}" build-aarch64/zumivo-batch)
if [ "$x87" != "$model" ]; then
  echo "the aarch64 driver answers differently:"
  diff <(printf '%s\n' "$x87") <(printf '%s\n' "$model") | head -n 20
  exit 1
fi
echo "$(printf '%s\n' "$x87" | wc -l) answers identical on x86-64 (x87) and aarch64 (software model)"
