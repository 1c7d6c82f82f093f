#!/usr/bin/env bash
# The files that cannot take the version from CMake agree with it:
# debian/changelog (dpkg reads it as written) and the manual page (installed
# from the sources).  Both give the version and its date; the generated
# AppStream metadata must give the same release date.  The program's own
# texts, the menu entry and the metadata's version are generated from
# project(VERSION) and are not checked here.
#
#   tests/identity/check.sh SOURCE_DIR METAINFO NAME VERSION COMMAND
set -uo pipefail
src=$1 metainfo=$2 name=$3 version=$4 command=$5
FAILED=0
check() {  # check WHAT EXPECTED GOT
  if [ "$2" == "$3" ]; then echo "ok - $1: $3"
  else FAILED=$((FAILED + 1)); echo "not ok - $1: '$3', expected '$2'"; fi
}

# "zumivo (0.02) unstable; urgency=medium" and " -- Maker <mail>  Wed, 16 Dec 2026 23:00:00 +0000"
head_line=$(head -1 "$src/debian/changelog")
check "debian/changelog's package" "$command" "${head_line%% *}"
check "debian/changelog's version" "$version" "$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$src/debian/changelog")"
stamp=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$src/debian/changelog")
date=$(date -u -d "$stamp" +%F 2>/dev/null)
# .TH ZUMIVO 1 2026-12-16 "Zumivo 0.02" "User Commands"
th=$(grep -m1 '^\.TH ' "$src/docs/zumivo.1")
read -r _ th_name _ th_date _ <<<"$th"
check "the manual page's name" "${command^^}" "$th_name"
check "the manual page's version" "$name $version" "$(sed -n 's/^\.TH [^"]*"\([^"]*\)".*/\1/p' <<<"$th")"
check "the manual page's date" "$date" "$th_date"
release=$(grep -m1 '<release ' "$metainfo")
check "the metainfo's release version" "$version" "$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<<"$release")"
check "the metainfo's release date" "$date" "$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$release")"
[ "$FAILED" -eq 0 ]
