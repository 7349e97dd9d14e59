#!/usr/bin/env bash
# Builds the engine and runs its benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target engine_bench
build/bench/engine_bench "$@"
