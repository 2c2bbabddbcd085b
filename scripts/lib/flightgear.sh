# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by scripts/run-flightgear.sh and the FlightGear end-to-end test: starting
# FlightGear light, talking to its property interface, and keeping that interface
# off the network. Source it; it defines functions only.
#
# FlightGear's property interface listens on every interface whatever address its
# option names, and anyone who reaches it may set any property. So FlightGear and
# the bridge run in a private network namespace of their own (`unshare -rn`) where
# only loopback exists; the bridge still serves Navoria through file sockets, which
# do not depend on the network namespace.

FG_PROGRAM=${FG_PROGRAM:-$(command -v fgfs || echo /usr/games/fgfs)}

fg_version() {
    cat "${FG_ROOT:-/usr/share/games/flightgear}/version" 2>/dev/null || echo unknown
}

fg_installed() {
    [ -x "$FG_PROGRAM" ]
}

# Whether this user may make a private network namespace (some systems forbid
# user namespaces to ordinary users).
fg_private_network_possible() {
    command -v unshare >/dev/null && command -v ip >/dev/null &&
        unshare -rn sh -c 'ip link set lo up' 2>/dev/null
}

# Inside the new namespace loopback starts down.
fg_loopback_up() {
    ip link set lo up
}

# The options that keep FlightGear light: no sound, no AI traffic or scenarios, no
# weather download, no scenery download, its interfaces on loopback, Navoria's own
# controllers (Systems/navoria-autopilot.xml in the data folder, which the bridge
# writes with --write-autopilot) beside the aircraft's, and with headless=1
# nothing drawn and the frame rate held at 30 (the simulation still runs in full).
# Arguments: airport props_port generic_port protocol_name data_folder headless
fg_options() {
    local airport=$1 props=$2 generic=$3 protocol=$4 data=$5 headless=$6
    # shellcheck disable=SC2054 # the commas belong to the options
    FG_OPTIONS=(
        --aircraft=c172p --airport="$airport"
        --disable-sound --disable-ai-traffic --prop:/sim/ai/enabled=false
        --disable-real-weather-fetch --disable-terrasync --disable-splash-screen
        --disable-random-objects --timeofday=noon --disable-fullscreen
        --data="$data"
        --telnet=socket,bi,50,127.0.0.1,"$props",tcp
        --generic=socket,out,20,127.0.0.1,"$generic",udp,"$protocol"
        --prop:/sim/frame-rate-throttle-hz=30
        --prop:/sim/systems/autopilot[10]/name=navoria
        --prop:/sim/systems/autopilot[10]/path=Systems/navoria-autopilot.xml
    )
    if [ "$headless" = 1 ]; then
        FG_OPTIONS+=(
            --geometry=640x480 --disable-clouds --disable-clouds3d --fog-fastest
            --prop:/sim/rendering/draw-otw=false
            --prop:/sim/rendering/draw-mask/terrain=false
            --prop:/sim/rendering/draw-mask/models=false
            --prop:/sim/rendering/draw-mask/aircraft=false
            --prop:/sim/rendering/draw-mask/clouds=false
        )
    fi
}

# One property read through the property interface: fg_get port path
fg_get() {
    local port=$1 path=$2 fd reply=
    { exec {fd}<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null || return 1
    printf 'data\r\nget %s\r\n' "$path" >&"$fd"
    IFS= read -r -t 5 reply <&"$fd" || true
    exec {fd}>&-
    printf '%s' "${reply%$'\r'}"
}

# Property writes, in order, and a read after them so that they have been taken
# when it returns: fg_set port path value [path value ...]
fg_set() {
    local port=$1 fd reply=
    shift
    { exec {fd}<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null || return 1
    printf 'data\r\n' >&"$fd"
    while [ $# -ge 2 ]; do
        printf 'set %s %s\r\n' "$1" "$2" >&"$fd"
        shift 2
    done
    printf 'get /sim/aircraft\r\n' >&"$fd"
    IFS= read -r -t 5 reply <&"$fd" || true
    exec {fd}>&-
    [ -n "$reply" ]
}

# Waits until FlightGear has its scenery and its flight model ready, at most
# timeout seconds: fg_wait_ready port timeout pid
fg_wait_ready() {
    local port=$1 timeout=$2 pid=$3 waited=0
    while [ "$waited" -lt "$timeout" ]; do
        kill -0 "$pid" 2>/dev/null || return 1
        if [ "$(fg_get "$port" /sim/sceneryloaded)" = true ] &&
            [ "$(fg_get "$port" /sim/fdm-initialized)" = true ]; then
            return 0
        fi
        sleep 1
        waited=$((waited + 1))
    done
    return 1
}

# The c172p is parked cold at the start; this is its own start-up, set from
# outside (its Nasal is not reachable over the property interface).
fg_start_engine() {
    local port=$1
    fg_set "$port" /controls/switches/magnetos 3 \
        /controls/engines/current-engine/throttle 0.2 \
        /controls/engines/current-engine/mixture 1 \
        /controls/switches/master-bat 1 /controls/switches/master-alt 1 \
        /controls/switches/master-avionics 1 /controls/engines/engine/primer 3 \
        /controls/switches/starter 1 /engines/active-engine/auto-start 1 || return 1
    sleep 5
    fg_set "$port" /controls/switches/starter 0 /engines/active-engine/auto-start 0 || return 1
    [ "$(fg_get "$port" /engines/active-engine/running)" = true ]
}

# Processor use of a process over some seconds, in percent of one core:
# fg_cpu pid seconds
fg_cpu() {
    local pid=$1 seconds=$2 before after ticks
    ticks=$(getconf CLK_TCK)
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat") || return 1
    sleep "$seconds"
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat") || return 1
    echo $(((after - before) * 100 / seconds / ticks))
}

# The FlightGear process under an xvfb-run or a shell: the newest fgfs whose
# parent chain includes pid.
fg_find_process() {
    local parent=$1 pid
    for pid in $(pgrep -x fgfs); do
        local p=$pid
        while [ "$p" -gt 1 ]; do
            [ "$p" = "$parent" ] && {
                echo "$pid"
                return 0
            }
            p=$(awk '{print $4}' "/proc/$p/stat" 2>/dev/null) || break
        done
    done
    return 1
}
