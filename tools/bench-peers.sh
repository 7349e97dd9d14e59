#!/usr/bin/env bash
# Our plug-in next to the compressors a Linux user would pick instead, ZamCompX2 and LSP
# Compressor Stereo (Debian's zam-plugins and lsp-plugins-vst, installed when missing), each
# through our own VST 2.4 host on the same generated signal: 60 seconds of the music-like test
# signal at 48 kHz, stereo, in blocks of 512.
#
# Prints per audio second the instructions of the processing loop (callgrind) and its CPU time
# (best of 5 passes, pinned to one core), both less what an empty plug-in costs in the same
# host, and each figure's ratio to the cheapest peer's.
#
#   tools/bench-peers.sh [SECONDS]
#
# PILK_BENCH_CPU chooses the core (the last one by default); PILK_JOBS limits the build.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build
jobs=${PILK_JOBS:-$(nproc)}
cpu=${PILK_BENCH_CPU:-$(($(nproc) - 1))}

tools/install-deps.sh
tools/install-deps.sh zam-plugins lsp-plugins-vst
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$jobs" --target Pilkator_VST pilkator-peer-bench pilk-empty-vst >/dev/null

bench=$build/tools/vsthost/pilkator-peer-bench
# name | plug-in | its settings
plugins=(
    "Empty plug-in|$build/tools/vsthost/pilk-empty-vst.so|"
    "Pilkator (Lookahead on, factory default, Threshold 0.5)|$build/plugin/Pilkator_artefacts/Release/VST/Pilkator.so|--param Lookahead=1 --param Threshold=0.5"
    "ZamCompX2 (its defaults)|/usr/lib/vst/ZamCompX2-vst.so|"
    "LSP Compressor Stereo (lookahead 20 ms)|/usr/lib/vst/lsp-plugins/compressor-stereo.so|--param sla=1"
)

names=() instructions=() cpus=()
for entry in "${plugins[@]}"; do
    IFS='|' read -r name path settings <<<"$entry"
    # shellcheck disable=SC2086 # the settings are separate arguments
    {
        out=$(mktemp)
        valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect=pilk_bench_process_pass \
            "$bench" "$path" $settings --seconds "$seconds" --passes 1 >/dev/null 2>&1
        ir=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
        rm -f "$out"
        ms=$(taskset -c "$cpu" "$bench" "$path" $settings --seconds "$seconds" --passes 5 | awk '{ print $1 }')
    }
    names+=("$name")
    instructions+=("$ir")
    cpus+=("$ms")
done

# Per audio second, less the empty plug-in (the first entry).
awk -v seconds="$seconds" -v rate=48000 \
    -v names="$(printf '%s\n' "${names[@]}")" -v irs="${instructions[*]}" -v cpus="${cpus[*]}" '
BEGIN {
    n = split(names, name, "\n")
    split(irs, ir, " ")
    split(cpus, cpu, " ")
    for (i = 2; i <= n; ++i) {
        insn[i] = (ir[i] - ir[1]) / seconds
        ms[i] = cpu[i] - cpu[1]
    }
    # The cheapest peer on each measure: every entry after ours.
    bestInsn = insn[3]; bestMs = ms[3]
    for (i = 4; i <= n; ++i) {
        if (insn[i] < bestInsn) bestInsn = insn[i]
        if (ms[i] < bestMs) bestMs = ms[i]
    }
    printf "| plug-in | instructions / audio s | CPU ms / audio s | instructions vs cheapest peer | CPU vs cheapest peer |\n"
    printf "|---|---|---|---|---|\n"
    for (i = 2; i <= n; ++i)
        printf "| %s | %.1f M (%.0f per frame) | %.2f | %.2f | %.2f |\n", name[i], insn[i] / 1e6, insn[i] / rate,
               ms[i], insn[i] / bestInsn, ms[i] / bestMs
    printf "\n(%d s at %d Hz in blocks of 512; the empty plug-in, subtracted: %.2f M instructions and %.3f ms per audio second)\n",
           seconds, rate, ir[1] / seconds / 1e6, cpu[1]
}'
