#!/usr/bin/env bash
# Generates one locale into a directory of the build tree, for tests run with
# LOCPATH=DIR LC_ALL=NAME; the system's own locales are left alone.
# Usage: make_locale.sh DIR de_DE UTF-8
set -euo pipefail
dir="$1" source="$2" charset="$3"
mkdir -p "$dir"
# localedef warns about things that do not concern us and still writes the
# locale; success is the locale loading afterwards (locale complains on
# standard error when it cannot).
localedef -i "$source" -f "$charset" "$dir/$source.$charset" || true
complaints=$(LOCPATH="$dir" LC_ALL="$source.$charset" locale 2>&1 >/dev/null)
[ -z "$complaints" ] || { echo "$complaints" >&2; exit 1; }
