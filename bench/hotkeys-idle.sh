#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The hot keys with no key down, on a virtual X server of its own so the
# server's processor time can be read too: runs bench_hotkeys, which measures
# four stretches (event loop alone, hot keys woken by key news, hot keys polling
# every tick, a bare timer).
#   bench/hotkeys-idle.sh [build folder] [seconds per stretch, default 60]
# Goal: under 0.5 % of one core with no key down.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-60}
program="$build/bench/bench_hotkeys"
[ -x "$program" ] || { echo "Build it first: cmake --build $build --target bench_hotkeys" >&2; exit 1; }

display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY="$display" XSERVER_PID="$server" "$program" "$seconds"
