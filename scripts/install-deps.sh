#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Navoria need,
# skipping the ones that are already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config lld
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev gstreamer1.0-plugins-good libqt6sql6-sqlite libsqlite3-dev libgl-dev
    fonts-liberation xvfb xauth x11-utils xdotool imagemagick libx11-dev libxi-dev openbox trayer
    sqlite3 desktop-file-utils appstream
    # Checks the Debian packages in the test run (tests/install/test_lintian.sh).
    lintian
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
