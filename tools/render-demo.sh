#!/usr/bin/env bash
# The main job: builds the plug-in and the renderer, then renders the built-in ten-second test
# signal through the plug-in with its factory default and prints the figures.
#   tools/render-demo.sh [OUT.wav]        (default: out/demo-render.wav)
# The package installation, the configuration and the build write what they say to
# build/render-demo.log; the screen shows one line for each step and then the renderer's
# figures. When a step fails, the log's last 40 lines and its path follow, and the script exits
# with the step's status.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-out/demo-render.wav}
mkdir -p build
log=$PWD/build/render-demo.log
: >"$log"

# Only a terminal gets the build's progress as it goes; elsewhere (a CI log, a pipe) the step's
# line comes whole when the step ends.
interactive=false
if [ -t 1 ]; then
    interactive=true
fi

failed() {
    local status=$1
    echo "failed"
    {
        echo "The last 40 lines of the log:"
        tail -n 40 "$log"
        echo "The whole log: $log"
    } >&2
    exit "$status"
}

# run_step TITLE COMMAND...: runs the command with its output in the log.
run_step() {
    local title=$1
    shift
    printf '%s... ' "$title"
    printf '== %s: %s\n' "$title" "$*" >>"$log"
    if "$@" >>"$log" 2>&1; then
        echo "done"
    else
        failed $?
    fi
}

# Ninja's status lines, "[finished/total] what", give the count on a terminal; they go to the
# log as they are.
build_step() {
    local title="Building the plug-in and the renderer"
    local status_line='^\[([0-9]+/[0-9]+)\] '
    local status line
    printf '%s... ' "$title"
    printf '== %s\n' "$title" >>"$log"
    set +e
    NINJA_STATUS='[%f/%t] ' cmake --build build -j "$(nproc)" --target pilkator-render factory_presets 2>&1 |
        while IFS= read -r line; do
            printf '%s\n' "$line" >>"$log"
            if $interactive && [[ $line =~ $status_line ]]; then
                printf '\r%s... %s \033[K' "$title" "${BASH_REMATCH[1]}"
            fi
        done
    status=${PIPESTATUS[0]}
    set -e
    if $interactive; then
        printf '\r%s... \033[K' "$title"
    fi
    if [ "$status" -ne 0 ]; then
        failed "$status"
    fi
    echo "done"
}

run_step "Installing missing packages" tools/install-deps.sh
run_step "Configuring" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
build_step

echo "Rendering the test signal through the plug-in..."
mkdir -p "$(dirname "$out")"
build/tools/vsthost/pilkator-render "$out" \
    --preset "build/factory-presets/Factory Presets/01_Master/01_Default.pilkpreset"
