#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# With package names as arguments, those instead (tools/bench-peers.sh asks for the peers).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    juce-modules-source fst-dev libsndfile1-dev libx11-dev libpng-dev
    xvfb x11-utils x11-xserver-utils xdotool imagemagick openbox icewm
    valgrind
    clang libclang-rt-14-dev clang-format
)
if [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
