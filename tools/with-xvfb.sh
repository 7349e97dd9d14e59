#!/usr/bin/env bash
# Runs a command against a private Xvfb server and stops the server afterwards.
#
#   tools/with-xvfb.sh command [arguments...]
#
# Each run takes a free display number of its own, so several runs can go on at once. A bare
# server has no window manager, so the atoms JUCE looks up without creating them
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

# Display numbers from 64 up: a program that finds no DISPLAY falls back to :0, and must not
# land on a server that a parallel test starts and stops under it.
display_number=""
for candidate in $(seq 64 191); do
    if [ -e "/tmp/.X11-unix/X$candidate" ] || [ -e "/tmp/.X$candidate-lock" ]; then
        continue
    fi
    Xvfb ":$candidate" -noreset -nolisten tcp -screen 0 1280x1024x24 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 200); do
        # Ours only when the lock file names our server: a parallel run may have taken the
        # number between the check above and the start.
        owner=$({ tr -dc '0-9' <"/tmp/.X$candidate-lock"; } 2>/dev/null || true)
        if [ -n "$owner" ] && [ "$owner" != "$xvfb_pid" ]; then
            break
        fi
        if [ "$owner" = "$xvfb_pid" ] && xprop -display ":$candidate" -root >/dev/null 2>&1; then
            display_number=$candidate
            break
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if [ -n "$display_number" ]; then
        break
    fi
    # Another run took this number first (or the server failed): try the next one.
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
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
