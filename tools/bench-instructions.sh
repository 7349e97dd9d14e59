#!/usr/bin/env bash
# Instructions per stereo frame spent in the engine's process(), counted by callgrind: a
# figure that, unlike time, does not move with the load on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for lookahead in on off; do
    for input in music silence; do
        out=$(mktemp)
        frames=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
            --toggle-collect='PilkProcessor::process(*' \
            "$build/bench/engine_workload" "$lookahead" "$input" 2 2>/dev/null)
        ir=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
        rm -f "$out"
        printf 'lookahead %-3s %-7s %6.1f instructions per stereo frame\n' "$lookahead" "$input" \
            "$(awk -v ir="$ir" -v n="$frames" 'BEGIN { print ir / n }')"
    done
done
