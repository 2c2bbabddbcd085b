#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages navoria and navoria-standin into build/packages
# (or the folder given as $1). Install them with
#     sudo apt install ./navoria_*.deb ./navoria-standin_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/packages}
"$top/scripts/install-deps.sh"
# dpkg-shlibdeps works out the packages' dependencies from the binaries.
command -v dpkg-shlibdeps >/dev/null || {
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get install -y -qq --no-install-recommends dpkg-dev
}
build=$top/build
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
for deb in "$out"/*.deb; do
    echo "$deb ($(du -h "$deb" | cut -f1))"
done
