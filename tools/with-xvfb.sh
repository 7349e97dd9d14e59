#!/usr/bin/env bash
# Runs a command against a private Xvfb server and stops the server afterwards.
#
#   tools/with-xvfb.sh command [arguments...]
#
# Each run has a server of its own on a free display number, so several runs can go on at
# once. A bare server has no window manager, so the atoms JUCE looks up without creating them
# are created first.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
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

set +e
"$@"
status=$?
set -e
exit $status
