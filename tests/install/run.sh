#!/usr/bin/env bash
# Installs the built package (dist/zumivo_*.deb, from scripts/package.sh),
# checks what it put on the system, runs the end-to-end suite once against
# the installed /usr/bin/zumivo, removes the package and checks that none of
# its files are left.  Needs root (or sudo): this is a real installation.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

debs=(dist/zumivo_*.deb)
[ -f "${debs[0]}" ] || { echo "no package in dist/: run scripts/package.sh first"; exit 2; }
[ ${#debs[@]} -eq 1 ] || { echo "more than one package in dist/: ${debs[*]}"; exit 2; }
deb=${debs[0]}

FAILED=0
pass() { echo "ok - $1"; }
fail() { FAILED=$((FAILED + 1)); echo "not ok - $1${2:+: $2}"; }

# dpkg takes its lock at once or fails; another installation may hold it.
dpkg_retry() {
  local err
  for _ in $(seq 60); do
    err=$($SUDO "$@" 2>&1 >/dev/null) && return 0
    grep -qi 'lock' <<<"$err" || { echo "$err"; return 1; }
    sleep 5
  done
  echo "$err"
  return 1
}

echo "# installing $deb"
dpkg_retry dpkg -i "$deb" || { echo "dpkg -i $deb failed"; exit 1; }
files=$(mktemp)
trap 'rm -f "$files"' EXIT
dpkg -L zumivo >"$files"

# What the package puts on the system.
for path in /usr/bin/zumivo /usr/share/man/man1/zumivo.1.gz \
  /usr/share/applications/org.zumivo.Zumivo.desktop \
  /usr/share/metainfo/org.zumivo.Zumivo.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/org.zumivo.Zumivo.svg \
  /usr/share/icons/hicolor/32x32/apps/org.zumivo.Zumivo.png \
  /usr/share/doc/zumivo/copyright; do
  if grep -qx "$path" "$files" && [ -f "$path" ]; then pass "installs $path"
  else fail "installs $path"; fi
done

# Stripped by the packaging tools, and built with Debian's hardening flags
# (read-only relocations bound at once, position independent, stack
# protector).
sections=$(readelf -S -W /usr/bin/zumivo)
if grep -q '\.debug_info' <<<"$sections" || grep -q '\.symtab' <<<"$sections"; then
  fail "the installed program is stripped"
else pass "the installed program is stripped"; fi
dynamic=$(readelf -d -W /usr/bin/zumivo)
headers=$(readelf -l -W /usr/bin/zumivo)
if grep -q GNU_RELRO <<<"$headers" && grep -Eq 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$dynamic" &&
  grep -q 'PIE' <<<"$dynamic"; then pass "the installed program has relro, bind-now and PIE"
else fail "the installed program has relro, bind-now and PIE"; fi
symbols=$(readelf --dyn-syms -W /usr/bin/zumivo)
if grep -q '__stack_chk_fail@' <<<"$symbols"; then
  pass "the installed program has stack protection"
else fail "the installed program has stack protection"; fi

if tests/startup/runpath.sh /usr/bin/zumivo >/dev/null; then
  pass "the installed program has no empty RUNPATH entry"
else fail "the installed program has no empty RUNPATH entry"; fi

echo "# command line of the installed program"
if tests/cli/run.sh /usr/bin/zumivo "$(dpkg-query -W -f='${Version}' zumivo)" >/dev/null; then
  pass "the installed program's --help, --version and bad options"
else fail "the installed program's --help, --version and bad options"; fi

echo "# installed desktop entry, metainfo and manual page"
if tests/desktop/validate.sh /usr/share/applications/org.zumivo.Zumivo.desktop \
  /usr/share/metainfo/org.zumivo.Zumivo.metainfo.xml /usr/share/man/man1/zumivo.1.gz; then
  pass "the installed desktop files validate"
else fail "the installed desktop files validate"; fi

echo "# end-to-end suite against /usr/bin/zumivo"
if ZUMIVO=/usr/bin/zumivo DESKTOP_ENTRY=/usr/share/applications/org.zumivo.Zumivo.desktop \
  tests/e2e/run.sh; then pass "end-to-end suite against /usr/bin/zumivo"
else fail "end-to-end suite against /usr/bin/zumivo"; fi
if ZUMIVO=/usr/bin/zumivo tests/e2e/tape_corrections.sh; then
  pass "tape corrections against /usr/bin/zumivo"
else fail "tape corrections against /usr/bin/zumivo"; fi
if ZUMIVO=/usr/bin/zumivo tests/e2e/number_row.sh; then
  pass "number-row and decimals end-to-end against /usr/bin/zumivo"
else fail "number-row and decimals end-to-end against /usr/bin/zumivo"; fi

echo "# the kept tape against /usr/bin/zumivo"
if ZUMIVO=/usr/bin/zumivo tests/e2e/kept_tape.sh; then pass "kept tape against /usr/bin/zumivo"
else fail "kept tape against /usr/bin/zumivo"; fi

echo "# removing"
dpkg_retry dpkg -r zumivo || fail "dpkg -r zumivo"
status=$(dpkg-query -W -f='${db:Status-Status}' zumivo 2>/dev/null)
if [ "${status:-not-installed}" == "not-installed" ]; then pass "zumivo is no longer installed"
else fail "zumivo is no longer installed" "status $status"; fi
left=()
while read -r path; do
  [ "$path" == "/." ] && continue
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A directory that another package shares (/usr/bin, the icon theme)
  # rightly stays.
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
  left+=("$path")
done <"$files"
if [ ${#left[@]} -eq 0 ]; then pass "removal leaves none of the package's $(wc -l <"$files") paths"
else fail "removal leaves none of the package's paths" "left: ${left[*]}"; fi

[ "$FAILED" -eq 0 ] && echo "install test passed" || echo "install test: $FAILED failed"
[ "$FAILED" -eq 0 ]
