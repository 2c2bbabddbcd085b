#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Navoria flying the stand-in. The
# first time (and after a rebuild of the stand-in) it installs the simulator
# stand-in into a folder of the user's, which writes the registry entries through
# which Navoria finds it (another simulator installed beside it stays installed);
# Navoria then installs its module there, starts the simulator and connects.
# NAVORIA_SIMULATOR names another folder for the stand-in.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
# Only the programs it starts: the tests and benchmarks wait for scripts/test.sh.
"$top/scripts/build.sh" "$top/build" navoria_programs
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Navoria on."
    echo "Start it on a desktop, or under a virtual X server:"
    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' $0"
    exit 1
fi

bin="$top/build/bin"
simulator=${NAVORIA_SIMULATOR:-${XDG_DATA_HOME:-$HOME/.local/share}/navoria/simulator}
case $simulator in /*) ;; *) simulator=$PWD/$simulator ;; esac
registry=${NAVORIA_REGISTRY:-${XDG_CONFIG_HOME:-$HOME/.config}/navoria/registry.ini}
# The install writes the stand-in's own entry, naming its program, beside any
# other simulator's (an older install wrote only the simulator's shared entry).
if [ ! -x "$simulator/fltsim98.exe" ] || [ "$bin/fltsim98.exe" -nt "$simulator/fltsim98.exe" ] ||
    ! grep -qxF "\"standin\"=\"$simulator/fltsim98.exe,1\"" "$registry" 2>/dev/null; then
    "$bin/fltsim98.exe" --install "$simulator"
fi
exec "$bin/navoria" --simulator standin
