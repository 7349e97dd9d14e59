#!/usr/bin/env bash
# What an open editor costs while audio plays: the process CPU time of our host over a run of
# the test signal in real time, with the editor closed, open, and open with the preset
# manager's overlay shown, under a private Xvfb with the factory presets installed (the
# preset manager then lists them as on a user's machine). Each case runs three times; the
# medians are compared. Builds pilkator-editor and the factory presets first.
#
#   tools/editor-cpu.sh [SECONDS]     (10 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
build=${PILK_BUILD_DIR:-build}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target pilkator-editor factory_presets >/dev/null

tool="$build/tools/vsthost/pilkator-editor"

median_cpu() {
    local values=()
    for _ in 1 2 3; do
        values+=("$(tools/with-xvfb.sh tools/with-presets.sh "$build/factory-presets" "$tool" --seconds "$seconds" "$@" |
            sed -n 's/^process CPU: \([0-9.]*\)%.*/\1/p')")
    done
    printf '%s\n' "${values[@]}" | sort -n | sed -n 2p
}

closed=$(median_cpu --closed)
open=$(median_cpu)
manager=$(median_cpu --preset-manager)
echo "process CPU over ${seconds} s of real-time audio (median of 3 runs), % of one core:"
echo "  editor closed:                 ${closed}"
echo "  editor open:                   ${open}"
echo "  editor open, preset manager:   ${manager}"
awk -v o="$open" -v c="$closed" -v m="$manager" 'BEGIN {
    printf "  the open editor costs:         %.2f\n", o - c
    printf "  the open preset manager adds:  %.2f\n", m - o
}'
