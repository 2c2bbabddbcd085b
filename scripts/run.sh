#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Navoria.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Navoria on."
    echo "Start it on a desktop, or under a virtual X server:"
    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' $0"
    exit 1
fi
exec "$top/build/bin/navoria"
