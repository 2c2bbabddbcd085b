#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Navoria into build/ (or the folder given as $1): every
# target, or only the targets named after the folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
targets=()
# A new build folder gets Ninja where it is installed: it schedules the whole
# build at once and checks what is up to date faster than make. A folder made
# before keeps the generator it was made with.
if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
    export CMAKE_GENERATOR=Ninja
fi
[ $# -gt 1 ] && targets=(--target "${@:2}")
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
