#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"
cd "$top/build"
# The end-to-end tests mostly wait for the stand-in's clock, an X server or a
# child program rather than compute, so twice as many run as there are processors.
ctest --output-on-failure -j"$((2 * $(nproc)))"
