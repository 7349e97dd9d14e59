#!/usr/bin/env bash
# tools/render-demo.sh in its two outcomes, as its user sees them:
# - a build that fails, a compile error planted in a copy of the tree: the script shows the
#   last 40 lines of its log and the log's path, and exits non-zero;
# - a good run on this tree: a line for each step, then the renderer's four result lines.
# The good run builds this tree's build folder first, as the script does: tools/test.sh runs
# this right after building it, so there is nothing left to build.
#
#   tests/tools/render-demo-test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

contains() { [[ $1 == *"$2"* ]]; }
matches() { [[ $1 =~ $2 ]]; }

# The script's screen, set off from the checks.
show() { sed 's/^/    | /' "$1"; }

# The script's screen: its output, standard error included, and its exit status.
run_demo() {
    local output=$1
    shift
    set +e
    "$@" >"$output" 2>&1
    status=$?
    set -e
}

echo "== A build that fails"
tree=$scratch/tree
mkdir "$tree"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$tree"
# The error goes into every engine source: the engine is what the build compiles first. nproc
# takes its count from OMP_NUM_THREADS, so the script builds one job at a time and stops at the
# first, instead of compiling the framework's modules alongside for minutes.
for source in "$tree"/engine/*.cpp; do
    echo '#error planted by the demo test' >>"$source"
done
run_demo "$scratch/failed.txt" env OMP_NUM_THREADS=1 "$tree/tools/render-demo.sh" "$scratch/never.wav"
log=$tree/build/render-demo.log
show "$scratch/failed.txt"
screen=$(cat "$scratch/failed.txt")
check "exits non-zero" test "$status" -ne 0
check "wrote the log" test -s "$log"
check "shows the log's last 40 lines as they are" contains "$screen" "$(tail -n 40 "$log")"
check "among them the compiler's error" grep -q "error: #error planted by the demo test" <<<"$screen"
check "names the log" grep -qF "$log" <<<"$screen"
check "shows nothing more than those and a line for each step" test "$(wc -l <<<"$screen")" -le 46
check "wrote no sound file" test ! -e "$scratch/never.wav"

echo "== A good run"
run_demo "$scratch/good.txt" tools/render-demo.sh "$scratch/demo.wav"
show "$scratch/good.txt"
mapfile -t lines <"$scratch/good.txt"
check "exits with 0" test "$status" -eq 0
check "eight lines" test "${#lines[@]}" -eq 8
for i in 0 1 2 3; do
    check "a step on line $((i + 1))" matches "${lines[i]:-}" '\.\.\.( done)?$'
done
check "the sound file" matches "${lines[4]:-}" "^rendered $scratch/demo\.wav: "
check "the latency" matches "${lines[5]:-}" '^latency: 444 samples$'
check "the meters" matches "${lines[6]:-}" '^meters: input -?[0-9.]+ dB'
check "the levels" matches "${lines[7]:-}" '^levels: in peak -?[0-9.]+ dBFS'
check "wrote the sound file" test -s "$scratch/demo.wav"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "All checks passed."
