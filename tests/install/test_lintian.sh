#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from the build folder with cpack and has lintian
# check them: any error or warning fails. Skipped (exit 77) where lintian is
# not installed.
# Usage: test_lintian.sh BUILD_FOLDER
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed (apt install lintian)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 2 ] || { echo "FAIL: expected two packages, got ${debs[*]}" >&2; exit 1; }
# Lintian's own checks, as a Debian reviewer runs them; informational tags are
# listed but do not fail.
lintian --fail-on error,warning --info "${debs[@]}"
