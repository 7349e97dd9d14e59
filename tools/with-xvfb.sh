#!/usr/bin/env bash
# Runs a command against a private Xvfb server and stops the server afterwards.
#
#   tools/with-xvfb.sh [--window-manager NAME] command [arguments...]
#
# Each run has a server of its own on a free display number, so several runs can go on at
# once. A bare server has no window manager, so the atoms JUCE looks up without creating them
# are created first. With --window-manager (or PILK_WINDOW_MANAGER in the environment), that
# window manager (openbox, icewm, fluxbox) runs on the server first, as on a user's desktop, where
# it owns the keyboard focus: the command starts once it manages the screen.
set -euo pipefail

window_manager=${PILK_WINDOW_MANAGER:-}
if [ "${1:-}" = "--window-manager" ] && [ $# -ge 2 ]; then
    window_manager=$2
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--window-manager NAME] command [arguments...]" >&2
    exit 2
fi

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null || true
        # Some (fluxbox) take their time over a TERM; the server's end would stop them too.
        for _ in $(seq 1 20); do
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -9 "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Display numbers from 0 up are what -displayfd would pick, and :0 is where a framework client
# without DISPLAY goes looking for a server: a client of another test could then end up on this
# private server and die with it. So each run tries numbers of its own, well away from 0.
start_server() {
    local n=$1
    : >"$work/display"
    Xvfb ":$n" -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 200); do
        if [ "$(tail -c 1 "$work/display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
            return 0
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            wait "$xvfb_pid" 2>/dev/null || true
            xvfb_pid=""
            return 1
        fi
        sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    return 1
}

display_number=""
first=$((100 + RANDOM % 800))
for attempt in $(seq 0 49); do
    n=$((first + attempt * 17))
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
        continue
    fi
    if start_server "$n"; then
        display_number=$(tr -dc '0-9' <"$work/display")
        break
    fi
done
if [ -z "$display_number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display_number"

for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
    _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
    xprop -root -f "$atom" 8s -set "$atom" 1
done

# A window manager says it is running on the root window (_NET_SUPPORTING_WM_CHECK) once it
# manages the screen. It runs with a HOME of its own, so no user's settings change its ways.
if [ -n "$window_manager" ]; then
    if ! command -v "$window_manager" >/dev/null; then
        echo "$0: no window manager $window_manager installed (tools/install-deps.sh)" >&2
        exit 1
    fi
    mkdir -p "$work/wm-home"
    HOME="$work/wm-home" "$window_manager" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            break
        fi
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            echo "$0: $window_manager stopped:" >&2
            cat "$work/wm.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "$0: $window_manager did not start managing the screen:" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
fi

set +e
"$@"
status=$?
set -e
exit $status
