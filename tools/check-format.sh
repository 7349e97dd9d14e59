#!/usr/bin/env bash
# Checks that the tree's own C++ sources are laid out as .clang-format says, with Debian's
# clang-format (the one tools/install-deps.sh installs: another version may lay out the same
# code differently). The sources are the files git tracks; build trees and what the build
# generates are not among them.
#
#   tools/check-format.sh [--fix]
#
# --fix formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run --Werror)
if [ "${1:-}" = "--fix" ]; then
    mode=(-i)
fi

if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --style=file "${mode[@]}"; then
    echo "Sources not formatted as .clang-format says; tools/check-format.sh --fix formats them." >&2
    exit 1
fi
