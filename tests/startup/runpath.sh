#!/usr/bin/env bash
# A program's RUNPATH or RPATH must not hold an empty entry (":" at either
# end or "::"): the loader reads it as the current directory and would load
# a library planted there.
#   tests/startup/runpath.sh PROGRAM
set -uo pipefail
dynamic=$(readelf -d "$1") || { echo "not ok - readelf cannot read $1"; exit 1; }
paths=$(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic")
while IFS= read -r path; do
  [ -z "$path" ] && continue
  if [ "$path" == ":" ] || [[ "$path" == :* || "$path" == *: || "$path" == *::* ]]; then
    echo "not ok - $1 has a RUNPATH with empty entries: [$path]"
    exit 1
  fi
done <<<"$paths"
echo "ok - no empty RUNPATH entry in $1${paths:+ ($paths)}"
