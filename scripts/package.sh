#!/usr/bin/env bash
# Builds the Debian package into dist/ and checks it with lintian.
#
# dpkg-buildpackage writes its results next to the source tree, so the
# package is built from a copy of the sources in a scratch directory; the
# .deb files, .changes and .buildinfo then move into dist/.  lintian's whole
# output is printed; any error or warning fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 2; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The sources without build trees, test artifacts or earlier packages.
mkdir "$scratch/zumivo"
tar -C "$root" -c --exclude-vcs --exclude=./build --exclude='./build-*' --exclude=./dist \
  --exclude=./tests/e2e/artifacts --exclude=./obj-* --exclude=./debian/.debhelper \
  --exclude=./debian/zumivo --exclude=./debian/tmp . | tar -C "$scratch/zumivo" -x

echo "== dpkg-buildpackage"
(cd "$scratch/zumivo" && dpkg-buildpackage -b -us -uc) > "$scratch/build.log" 2>&1 ||
  { tail -n 30 "$scratch/build.log"; echo "dpkg-buildpackage failed"; exit 1; }
grep -E '^dpkg-deb: building package' "$scratch/build.log"

rm -rf dist
mkdir dist
mv "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo dist/
ls -l dist

echo "== lintian"
status=0
# Informational tags are shown too; only errors and warnings fail.
lintian --info --display-info --fail-on error,warning dist/*.changes || status=$?
echo "lintian exit status: $status"
exit "$status"
