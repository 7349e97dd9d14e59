#!/usr/bin/env bash
# The main job: builds the plug-in and the renderer, then renders the built-in ten-second test
# signal through the plug-in with its factory default and prints the figures.
#   tools/render-demo.sh [OUT.wav]        (default: out/demo-render.wav)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target pilkator-render factory_presets

out=${1:-out/demo-render.wav}
mkdir -p "$(dirname "$out")"
build/tools/vsthost/pilkator-render "$out" \
    --preset "build/factory-presets/Factory Presets/01_Master/01_Default.pilkpreset"
