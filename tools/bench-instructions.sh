#!/usr/bin/env bash
# Instructions per stereo frame spent in the engine's process(), counted by callgrind: a
# figure that, unlike time, does not move with the load on a shared machine. Builds what it
# needs first.
#
#   tools/bench-instructions.sh [--stages] [BUILD_DIR]
#
# --stages also prints, for Lookahead on and music, what each stage of process() costs.
set -euo pipefail
cd "$(dirname "$0")/.."

stages=0
if [ "${1:-}" = "--stages" ]; then
    stages=1
    shift
fi
build=${1:-build}
jobs=${PILK_JOBS:-$(nproc)}

tools/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$jobs" --target engine_workload >/dev/null

count() { # lookahead input [callgrind_annotate options]: prints frames, then the annotation
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='PilkProcessor::process(*' \
        "$build/bench/engine_workload" "$1" "$2" 2 2>/dev/null
    callgrind_annotate "${@:3}" "$out"
    rm -f "$out"
}

for lookahead in on off; do
    for input in music silence; do
        report=$(count "$lookahead" "$input")
        frames=$(head -1 <<<"$report")
        ir=$(awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }' <<<"$report")
        printf 'lookahead %-3s %-7s %6.1f instructions per stereo frame\n' "$lookahead" "$input" \
            "$(awk -v ir="$ir" -v n="$frames" 'BEGIN { print ir / n }')"
    done
done

if [ "$stages" = 1 ]; then
    echo
    echo "stages of process(), Lookahead on, music (instructions per stereo frame, all they call included):"
    report=$(count on music --inclusive=yes --threshold=100)
    frames=$(head -1 <<<"$report")
    for stage in readRamps readInputs split delayDry tone driveForMaximize compress makeUpAndOutputGain clip \
        mixDryAndWet meterAndRecord writeOutputs; do
        awk -v n="$frames" -v s="PilkProcessor::$stage(" '
            index($0, s) && $2 ~ /^\(/ { gsub(",", "", $1); sum += $1 }
            END { printf "  %-22s %6.1f\n", substr(s, 16, length(s) - 16), sum / n }' <<<"$report"
    done
fi
