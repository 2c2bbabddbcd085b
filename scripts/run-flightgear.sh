#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Flies FlightGear with Navoria: installs FlightGear if it is missing, builds
# Navoria, installs the FlightGear bridge (the program that stands where the
# simulator stands and mirrors FlightGear's variables), starts FlightGear light
# at Honolulu with the bridge, then Navoria. Ending Navoria (or this script) ends
# FlightGear and the bridge. See --help.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/flightgear.sh
. "$top/scripts/lib/flightgear.sh"

usage() {
    cat <<EOF
Usage: $0 [options]

Starts FlightGear (c172p) and the FlightGear bridge, then Navoria, which finds
the bridge as it finds the simulator and flies FlightGear through it.

  --airport ICAO      where FlightGear starts (default PHNL; Debian's scenery
                      also covers BIKF)
  --headless          FlightGear draws nothing, under a virtual X server (always
                      so when there is no display)
  --cold              leave the c172p's engine off (it is started by default)
  --registry FILE     the registry file naming the simulator's folder (default:
                      \$NAVORIA_REGISTRY, else ~/.config/navoria/registry.ini)
  --no-navoria        start FlightGear and the bridge only, until Ctrl-C
  --no-build          use the build as it is (no package check, no build)
  --allow-open-port   run even where no private network is possible (see below)
  -h, --help          this text

The registry: installing the bridge writes its own registry entry beside the
stand-in's (scripts/run.sh), so both stay installed; this script starts Navoria
with --simulator flightgear, and Navoria started without it asks which to fly.
--registry FILE (or NAVORIA_REGISTRY) keeps the entries in another file.

The network: FlightGear's property interface answers anyone who reaches it and
listens on every network interface whatever address it is given. FlightGear and
the bridge therefore run in a private network namespace (unshare -rn) that has
only loopback; Navoria reaches the bridge through file sockets. Where user
namespaces are not allowed the script stops, unless --allow-open-port is given.

When FlightGear ends (its own Exit, or a crash) the bridge and Navoria stay;
the script says so and offers to start FlightGear again in the same private
network, so the bridge and Navoria go on with the new one.

The logs (FlightGear's and the bridge's) are in a new private folder for each
run, named when the script starts.

The bridge is installed in \${NAVORIA_FLIGHTGEAR:-~/.local/share/navoria/flightgear}.
What works and what does not: see "Flying FlightGear" in README.md.
EOF
}

airport=PHNL
headless=0
cold=0
navoria=1
build=1
allow_open=0
inner=0
while [ $# -gt 0 ]; do
    case $1 in
    --airport)
        airport=${2:?--airport needs an ICAO code}
        shift
        ;;
    --headless) headless=1 ;;
    --cold) cold=1 ;;
    --registry)
        NAVORIA_REGISTRY=${2:?--registry needs a file}
        export NAVORIA_REGISTRY
        shift
        ;;
    --no-navoria) navoria=0 ;;
    --no-build) build=0 ;;
    --allow-open-port) allow_open=1 ;;
    --inner)
        inner=1
        state=${2:?--inner needs the state folder}
        shift
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        echo "unknown option $1 (see --help)" >&2
        exit 2
        ;;
    esac
    shift
done
if ! [[ $airport =~ ^[A-Za-z0-9]{3,4}$ ]]; then
    echo "--airport takes an ICAO code such as PHNL" >&2
    exit 2
fi

bin=$top/build/bin
folder=${NAVORIA_FLIGHTGEAR:-${XDG_DATA_HOME:-$HOME/.local/share}/navoria/flightgear}
props_port=5401
generic_port=5402

# FlightGear and the bridge, inside the private network namespace; ended by
# TERM or INT, it ends them both.
fg_group=""
bridge_pid=""
stop_inner() {
    trap - EXIT TERM INT
    if [ -n "$bridge_pid" ]; then
        kill "$bridge_pid" 2>/dev/null || true
        wait "$bridge_pid" 2>/dev/null || true
    fi
    if [ -n "$fg_group" ]; then
        kill -- -"$fg_group" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 -- -"$fg_group" 2>/dev/null || break
            sleep 0.2
        done
        kill -9 -- -"$fg_group" 2>/dev/null || true
    fi
    rm -f "$state/ready"
    exit 0
}

# FlightGear, until it is ready and (unless --cold) its engine runs.
start_flightgear() {
    local display=()
    if [ "$headless" = 1 ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
        headless=1
        display=(xvfb-run -a -s '-screen 0 1024x768x24')
    fi
    fg_options "$airport" "$props_port" "$generic_port" navoria "$folder/FlightGear" "$headless"
    echo "Starting FlightGear at $airport (log: $state/fgfs.log)..."
    DBUS_FATAL_WARNINGS=0 setsid "${display[@]}" "$FG_PROGRAM" "${FG_OPTIONS[@]}" \
        >"$state/fgfs.log" 2>&1 &
    fg_group=$!
    if ! fg_wait_ready "$props_port" 300 "$fg_group" "$state/fgfs.log"; then
        echo "FlightGear did not get ready; the end of its log:" >&2
        tail -20 "$state/fgfs.log" >&2
        # A FlightGear that hangs in its start is ended, so that it can be offered again.
        kill -9 -- -"$fg_group" 2>/dev/null || true
        fg_group=""
        return 1
    fi
    if [ "$cold" = 0 ]; then
        fg_start_engine "$props_port" || echo "The c172p's engine did not start; start it in FlightGear."
    fi
}

run_inner() {
    trap stop_inner EXIT TERM INT
    if [ "${NAVORIA_FG_PRIVATE:-0}" = 1 ]; then
        fg_loopback_up
    fi
    start_flightgear || exit 1
    # Without a display the bridge's window is kept off screen.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        export QT_QPA_PLATFORM=offscreen
    fi
    "$folder/fltsim98.exe" --folder "$folder" --fg-props-port "$props_port" \
        --fg-generic-port "$generic_port" >"$state/bridge.log" 2>&1 &
    bridge_pid=$!
    # Navoria takes the bridge's window for the simulator, and the window shows
    # once FlightGear's output is served.
    for _ in $(seq 1 60); do
        grep -q "the link is served" "$state/bridge.log" 2>/dev/null && break
        sleep 0.5
    done
    touch "$state/ready"
    echo "FlightGear and the bridge are running."
    # When FlightGear ends the outer script asks the user whether to start it again.
    fg_watch_restarts "$state"
    wait "$bridge_pid" || true
    bridge_pid=""
    echo "The bridge has ended (log: $state/bridge.log)."
}

if [ "$inner" = 1 ]; then
    run_inner
    exit 0
fi

[ "$build" = 1 ] && "$top/scripts/install-deps.sh"
if ! fg_installed || ! command -v unshare >/dev/null || ! command -v ip >/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing FlightGear (about 1.8 GB) and the network tools..."
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq flightgear iproute2 util-linux
    FG_PROGRAM=$(command -v fgfs || echo /usr/games/fgfs)
fi
[ "$build" = 1 ] && "$top/scripts/build.sh" "$top/build" navoria_programs

if [ "$navoria" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Navoria on."
    echo "Start it on a desktop, or under a virtual X server:"
    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' $0 --headless"
    echo "(or give --no-navoria to run FlightGear and the bridge only)"
    exit 1
fi

private=1
if ! fg_private_network_possible; then
    if [ "$allow_open" = 0 ]; then
        echo "This system does not let $(id -un) make a private network namespace (unshare -rn)," >&2
        echo "so FlightGear's property port would be open to the network. Give" >&2
        echo "--allow-open-port to run anyway (behind a firewall)." >&2
        exit 1
    fi
    echo "warning: FlightGear's property port $props_port is open to the network"
    private=0
fi

# The bridge where Navoria looks for the simulator, with Navoria's module and
# FlightGear's protocol file, both rewritten when the build is newer.
case $folder in /*) ;; *) folder=$PWD/$folder ;; esac
registry=${NAVORIA_REGISTRY:-${XDG_CONFIG_HOME:-$HOME/.config}/navoria/registry.ini}
# The install writes the bridge's own entry beside any other simulator's (an
# older install wrote only the simulator's shared entry).
if [ ! -x "$folder/fltsim98.exe" ] || [ "$bin/fgbridge" -nt "$folder/fltsim98.exe" ] ||
    ! grep -qxF "\"flightgear\"=\"$folder/fltsim98.exe,1\"" "$registry" 2>/dev/null; then
    "$bin/fgbridge" --install "$folder"
fi
mkdir -p "$folder/Modules" "$folder/FlightGear/Protocol" "$folder/FlightGear/Systems"
cp "$bin/Coms Dll/FS6IPC.dll" "$folder/Modules/FS6IPC.dll"
"$folder/fltsim98.exe" --write-protocol "$folder/FlightGear/Protocol/navoria.xml"
"$folder/fltsim98.exe" --write-autopilot "$folder/FlightGear/Systems/navoria-autopilot.xml"

# A new folder only this user can enter, for the logs and the signs between this
# script and FlightGear's side: never a fixed name another user could make first.
state=$(mktemp -d "${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/navoria-flightgear.XXXXXXXX")
echo "Logs: $state"
inner_args=(--inner "$state" --airport "$airport")
[ "$headless" = 1 ] && inner_args+=(--headless)
[ "$cold" = 1 ] && inner_args+=(--cold)
if [ "$private" = 1 ]; then
    NAVORIA_FG_PRIVATE=1 unshare -rn "$0" "${inner_args[@]}" &
else
    "$0" "${inner_args[@]}" &
fi
inner_pid=$!
navoria_pid=""
stop() {
    trap - EXIT INT TERM
    if [ -n "$navoria_pid" ]; then
        kill "$navoria_pid" 2>/dev/null || true
        wait "$navoria_pid" 2>/dev/null || true
    fi
    kill "$inner_pid" 2>/dev/null || true
    wait "$inner_pid" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM

while [ ! -e "$state/ready" ]; do
    kill -0 "$inner_pid" 2>/dev/null || {
        echo "FlightGear or the bridge could not be started." >&2
        exit 1
    }
    sleep 1
done
# Says when FlightGear has ended and, on a terminal, starts it again when asked.
offer_restart() {
    if [ ! -e "$state/fg-ended" ]; then
        offered=0
        return
    fi
    if [ "$offered" = 0 ]; then
        offered=1
        echo
        echo "FlightGear has ended (its log: $state/fgfs.log)."
        if [ -t 0 ]; then
            echo "Press Enter to start it again (the bridge and Navoria go on with it)."
        else
            echo "To start it again: touch $state/restart"
        fi
    fi
    if [ -t 0 ] && read -r -t 1 _; then
        touch "$state/restart"
        rm -f "$state/fg-ended"
        offered=0
    fi
}

offered=0
if [ "$navoria" = 1 ]; then
    # In the background, so that a signal to this script is taken at once.
    "$bin/navoria" --simulator flightgear &
    navoria_pid=$!
    watched=$navoria_pid
else
    echo "Ctrl-C ends FlightGear and the bridge."
    watched=$inner_pid
fi
while kill -0 "$watched" 2>/dev/null; do
    offer_restart
    if [ "$offered" = 0 ] || [ ! -t 0 ]; then
        sleep 1
    fi
done
wait "$watched" || true
navoria_pid=
