#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the current X display (a virtual one in the tests) as on a
# small desktop: the openbox window manager and trayer's notification area, so
# that stacking, activation, tooltips, topmost windows and the tray icon behave as
# a user's desktop makes them. Either is left out when it is not installed
# (scripts/install-deps.sh installs both). Usage: desktop-session.sh COMMAND [ARG...]
set -u
helpers=()
if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >/dev/null 2>&1 &
    helpers+=($!)
    # Ready once it has announced itself on the root window.
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
fi
if command -v trayer >/dev/null 2>&1; then
    trayer --edge top --align left --widthtype request --height 24 --SetDockType true \
        --SetPartialStrut true >/dev/null 2>&1 &
    helpers+=($!)
fi
"$@"
status=$?
[ ${#helpers[@]} -gt 0 ] && kill "${helpers[@]}" 2>/dev/null
wait 2>/dev/null
exit $status
