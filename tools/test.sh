#!/usr/bin/env bash
# Checks the sources' formatting (tools/check-format.sh), then builds everything and runs
# every test: the release build with all suites; all of them again under AddressSanitizer
# with UndefinedBehaviorSanitizer, the plug-in loaded by our host included (only the
# allocation-counting test, which replaces malloc, stays out); the suites of the parts that
# threads share under ThreadSanitizer (PILK_STORE_ONLY leaves out the rest of the
# framework-based parts); and the fuzz targets, built with clang's libFuzzer, for
# PILK_FUZZ_SECONDS each (60 by default), where a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

tools/check-format.sh

# PILK_JOBS limits the parallel jobs on a machine that other builds share.
jobs=${PILK_JOBS:-$(nproc)}

run_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

run_build build -DCMAKE_BUILD_TYPE=Release
# tools/render-demo.sh on the release build just made, and on a copy of the tree that fails.
tests/tools/render-demo-test.sh

run_build build-asan -DCMAKE_BUILD_TYPE=Release -DPILK_ENGINE_ONLY=OFF -DPILK_STORE_ONLY=OFF \
    -DPILK_BUILD_BENCHMARKS=OFF -DPILK_SANITIZE=address,undefined

TSAN_OPTIONS="halt_on_error=1" run_build build-tsan -DCMAKE_BUILD_TYPE=Release -DPILK_ENGINE_ONLY=OFF \
    -DPILK_STORE_ONLY=ON -DPILK_BUILD_BENCHMARKS=OFF -DPILK_SANITIZE=thread

# The fuzz targets and what they need, nothing else; their runs are the build's tests.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DPILK_FUZZ=ON -DPILK_BUILD_BENCHMARKS=OFF \
    -DPILK_SANITIZE=fuzzer-no-link,address,undefined -DPILK_FUZZ_SECONDS="${PILK_FUZZ_SECONDS:-60}"
cmake --build build-fuzz -j "$jobs" --target pilk_fuzzers
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure

echo "All tests passed."
