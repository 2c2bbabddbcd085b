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
# timeout seconds; with FlightGear's log named, gives up at once when the log says
# it cannot open its display (it then waits for ever; seen now and then under
# xvfb-run -a): fg_wait_ready port timeout pid [log]
fg_wait_ready() {
    local port=$1 timeout=$2 pid=$3 log=${4:-} waited=0
    while [ "$waited" -lt "$timeout" ]; do
        kill -0 "$pid" 2>/dev/null || return 1
        if [ -n "$log" ] && grep -q "Unable to open display" "$log" 2>/dev/null; then
            return 1
        fi
        if [ "$(fg_get "$port" /sim/sceneryloaded)" = true ] &&
            [ "$(fg_get "$port" /sim/fdm-initialized)" = true ]; then
            return 0
        fi
        sleep 1
        waited=$((waited + 1))
    done
    return 1
}

# FlightGear's own clock, in seconds since it started; it falls behind the wall
# clock while FlightGear is busy (after a start, most of all) and stands while it
# is paused.
fg_sim_seconds() {
    fg_get "$1" /sim/time/elapsed-sec
}

# Whether a is below b, for FlightGear's decimals: fg_below a b
fg_below() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'
}

# While the c172p's engine is cold (oil at or below 75 F) and for 5 s after the
# starter is released, it takes fuel only with the primer count at 3 to 6 and
# the throttle between 0.1 and 0.5 (c172p.xml, the "Mixture" channel); outside
# that the starter turns it with no fuel flow. So the throttle is set to 0.2 ten
# times a second, over one connection, whatever a client (Navoria, flying on
# through the bridge) writes meanwhile, until what is asked happens or seconds of
# FlightGear's clock have passed (a minute of the wall clock at most, for a
# paused FlightGear):
#   fg_hold_start_throttle port seconds running|primed-out
fg_hold_start_throttle() {
    local port=$1 seconds=$2 until=$3 watched fd start='' now value tries
    case $until in
    running) watched=/engines/active-engine/running ;;
    *) watched=/controls/engines/engine/use-primer ;;
    esac
    { exec {fd}<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null || return 1
    printf 'data\r\n' >&"$fd"
    for ((tries = 0; tries < 600; tries++)); do
        printf 'set /controls/engines/current-engine/throttle 0.2\r\nget %s\r\nget /sim/time/elapsed-sec\r\n' \
            "$watched" >&"$fd"
        if ! IFS= read -r -t 5 value <&"$fd" || ! IFS= read -r -t 5 now <&"$fd"; then
            break
        fi
        value=${value%$'\r'} now=${now%$'\r'}
        start=${start:-$now}
        if { [ "$until" = running ] && [ "$value" = true ]; } ||
            { [ "$until" = primed-out ] && [ "$value" != true ]; }; then
            exec {fd}>&-
            return 0
        fi
        fg_below "$seconds" "$(awk -v a="$now" -v b="$start" 'BEGIN { print a - b }')" && break
        sleep 0.1
    done
    exec {fd}>&-
    return 1
}

# What FlightGear says of the c172p's engine and its start, on one line.
fg_engine_state() {
    local port=$1 path line=
    for path in /engines/active-engine/running /engines/engine/rpm \
        /engines/engine/fuel-flow-gph /controls/engines/current-engine/throttle \
        /controls/engines/current-engine/mixture /controls/engines/engine/primer \
        /fdm/jsbsim/fcs/mixture-pos-norm /engines/engine/oil-temperature-degf \
        /controls/switches/magnetos /controls/switches/starter; do
        line+="${path##*/}=$(fg_get "$port" "$path") "
    done
    printf '%s\n' "${line% }"
}

# The c172p is parked cold at the start; this is its own start-up, set from
# outside (its Nasal is not reachable over the property interface). It begins
# once FlightGear's clock has run 2 s past the call, so that the aircraft's own
# start-up (which sets the switches and levers cold) is over, cranks until the
# engine runs or for 10 s of FlightGear's clock, holding the throttle in the
# range a cold engine needs (see fg_hold_start_throttle) until the primer is out
# of play, and tries three times: FlightGear may also stall for seconds just
# after it is ready, leaving a try unanswered. It says what FlightGear reports of
# the engine after each failed try.
fg_start_engine() {
    local port=$1 try start
    start=$(fg_sim_seconds "$port")
    for _ in $(seq 1 120); do
        [ -n "$start" ] && ! fg_below "$(fg_sim_seconds "$port")" \
            "$(awk -v a="$start" 'BEGIN { print a + 2 }')" && break
        start=${start:-$(fg_sim_seconds "$port")}
        sleep 0.25
    done
    for try in 1 2 3; do
        if fg_set "$port" /controls/switches/magnetos 3 \
            /controls/engines/current-engine/throttle 0.2 \
            /controls/engines/current-engine/mixture 1 \
            /controls/switches/master-bat 1 /controls/switches/master-alt 1 \
            /controls/switches/master-avionics 1 /controls/engines/engine/primer 3 \
            /controls/switches/starter 1 /engines/active-engine/auto-start 1; then
            fg_hold_start_throttle "$port" 10 running
            fg_set "$port" /controls/switches/starter 0 /engines/active-engine/auto-start 0
            fg_hold_start_throttle "$port" 8 primed-out
            [ "$(fg_get "$port" /engines/active-engine/running)" = true ] && return 0
        fi
        echo "The c172p's engine did not start (try $try of 3): $(fg_engine_state "$port")" >&2
    done
    fg_set "$port" /controls/switches/starter 0 /engines/active-engine/auto-start 0
    return 1
}

# While the bridge (the caller's bridge_pid) runs, and the process watched if one
# is named: when FlightGear (the caller's fg_group) ends, says so with the file
# fg-ended in the state folder; when the file restart appears there, starts it
# again with the caller's start_flightgear, in this same network, so that the
# bridge and Navoria go on with it: fg_watch_restarts state [watched_pid]
fg_watch_restarts() {
    local state=$1 watched=${2:-}
    # shellcheck disable=SC2154 # the caller's
    while kill -0 "$bridge_pid" 2>/dev/null; do
        [ -z "$watched" ] || kill -0 "$watched" 2>/dev/null || return 0
        # Ended with all its group: a new X server started while the old one still
        # ends may lose its socket to the old one's clean-up.
        if [ -n "$fg_group" ] && ! kill -0 -- -"$fg_group" 2>/dev/null; then
            fg_group=""
            echo "FlightGear has ended (log: $state/fgfs.log); the bridge waits for it."
            touch "$state/fg-ended"
        fi
        if [ -z "$fg_group" ] && [ -e "$state/restart" ]; then
            rm -f "$state/restart" "$state/fg-ended"
            start_flightgear || touch "$state/fg-ended"
        fi
        sleep 1
    done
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
