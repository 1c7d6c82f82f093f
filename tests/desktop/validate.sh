#!/usr/bin/env bash
# Checks the files that put the program on a desktop: the menu entry with
# desktop-file-validate, the AppStream metadata with appstreamcli (pedantic;
# --no-net: the screenshot's web address is not fetched), and the manual
# page with groff and man, whose warnings count as failures.  With
# SCREENSHOTs, the metadata's screenshots are checked offline against them,
# in order: each image's declared width and height must be its picture's.
#
#   tests/desktop/validate.sh DESKTOP_FILE METAINFO_FILE MANPAGE [SCREENSHOT...]
set -uo pipefail
desktop=$1 metainfo=$2 manpage=$3
screenshots=("${@:4}")
FAILED=0
fail() { FAILED=$((FAILED + 1)); echo "not ok - $1"; printf '%s\n' "$2" | sed 's/^/#   /'; }
ok() { echo "ok - $1"; }

if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then ok "desktop-file-validate $desktop"
else fail "desktop-file-validate $desktop" "$out"; fi

if out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1); then ok "appstreamcli validate --pedantic $metainfo"
else fail "appstreamcli validate --pedantic $metainfo" "$out"; fi
printf '%s\n' "$out" | sed 's/^/#   /'

mapfile -t declared < <(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$metainfo")
if [ "${#screenshots[@]}" -gt 0 ] && [ "${#declared[@]}" -ne "${#screenshots[@]}" ]; then
  fail "the screenshots" "${#declared[@]} declared, ${#screenshots[@]} pictures given"
fi
for i in "${!screenshots[@]}"; do
  actual=$(identify -format '%wx%h' "${screenshots[i]}" 2>&1)
  if [ -n "${declared[i]:-}" ] && [ "${declared[i]}" == "$actual" ]; then
    ok "screenshot $((i + 1)) is ${declared[i]} as declared"
  else fail "screenshot $((i + 1))'s size" "declared '${declared[i]:-}', ${screenshots[i]} is '$actual'"; fi
done

# groff on the default (PostScript) device, and man as lintian runs it.
out=$(zcat -f "$manpage" | groff -ww -z -man 2>&1)
if [ -z "$out" ]; then ok "groff -ww $manpage"; else fail "groff -ww $manpage" "$out"; fi
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
if [ -z "$out" ]; then ok "man --warnings $manpage"; else fail "man --warnings $manpage" "$out"; fi

[ "$FAILED" -eq 0 ]
