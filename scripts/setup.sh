#!/usr/bin/env bash
# Installs the Debian packages the project needs (run as root, or with sudo),
# then configures and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# One name a line; a name followed by "[ARCH]" only on that architecture.
arch=$(dpkg --print-architecture)
mapfile -t packages < <(grep -v -E '^\s*(#|$)' scripts/debian-packages.txt |
  awk -v arch="$arch" 'NF == 1 || $2 == "[" arch "]" { print $1 }')
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZUMIVO_WINDOW=ON -DZUMIVO_BENCHMARKS=ON -DBUILD_TESTING=ON -DZUMIVO_SANITIZE=OFF -DZUMIVO_FUZZERS=OFF \
  -DZUMIVO_WERROR=ON
cmake --build build
