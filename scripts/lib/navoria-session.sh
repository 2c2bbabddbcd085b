# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts that start a Navoria program as a new user, beside a
# stand-in simulator installed for it, under an X server that is already
# running: a private home, registry and simulator sockets in $work, and the
# routines to start Navoria, wait for its main screen and stop everything.
#   session_begin WORK_FOLDER STANDIN_PROGRAM   sets the environment, installs the stand-in
#   session_start NAVORIA_PROGRAM [ARGS...]      starts it; waits (90 s at most) for the main screen
#   session_stop                                 ends Navoria and the simulator it started

session_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

session_begin() {
    work=$1
    export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
    export XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
    export NAVORIA_REGISTRY=$work/registry.ini NAVORIA_SIM_LINK=session-$$
    export NAVORIA_SIM_WINDOWS=$work/run/sim-windows QT_QPA_PLATFORM=xcb
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    "$2" --install "$work/simulator" >/dev/null
    navoria_pid=
}

session_start() {
    "$@" >"$work/navoria.log" 2>&1 &
    navoria_pid=$!
    # xdotool takes a pattern: the title's brackets are left out.
    for _ in $(seq 180); do
        xdotool search --onlyvisible --name 'Main Screen-Flight Clearance' >/dev/null 2>&1 &&
            return 0
        if ! kill -0 "$navoria_pid" 2>/dev/null; then
            cat "$work/navoria.log" >&2
            session_fail "navoria ended early"
        fi
        sleep 0.5
    done
    cat "$work/navoria.log" >&2
    session_fail "the main screen did not show"
}

session_stop() {
    if [ -n "${navoria_pid:-}" ]; then
        kill "$navoria_pid" 2>/dev/null || true
        wait "$navoria_pid" 2>/dev/null || true
        navoria_pid=
    fi
    pkill -f "$work/simulator/fltsim98.exe" 2>/dev/null || true
    for _ in $(seq 50); do
        pgrep -f "$work/simulator/fltsim98.exe" >/dev/null || return 0
        sleep 0.1
    done
}
