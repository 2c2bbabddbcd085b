#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory of navoria once it has started: the stand-in installed for a
# new user, Navoria started from the build folder under a virtual X server, and
# its resident set read 5 seconds after the main screen shows (the title
# animation over). Prints the figure of each of three starts.
# Usage: bench/rss-startup.sh [build folder]   (run under xvfb-run, or it starts one)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$build"
fi
source "$top/scripts/lib/navoria-session.sh"
work=$(mktemp -d)
trap 'session_stop; rm -rf "$work"' EXIT
session_begin "$work" "$build/bin/fltsim98.exe"
for run in 1 2 3; do
    session_start "$build/bin/navoria"
    sleep 5
    echo "start $run: navoria resident $(awk '/VmRSS/ {print int($2 / 1024)}' /proc/$navoria_pid/status) MB"
    session_stop
done
