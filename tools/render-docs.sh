#!/usr/bin/env bash
# Draws the pictures of docs/ from their Graphviz sources: docs/NAME.dot becomes docs/NAME.svg,
# the file the pages show. Run it after changing a source, and commit both.
#   tools/render-docs.sh [--png DIR]     (--png: also NAME.png into DIR, to look at)
set -euo pipefail
cd "$(dirname "$0")/.."

png_dir=""
if [ "${1:-}" = "--png" ]; then
    png_dir=${2:?"--png needs a folder"}
    mkdir -p "$png_dir"
fi

tools/install-deps.sh graphviz

for source in docs/*.dot; do
    name=$(basename "$source" .dot)
    dot -Tsvg "$source" -o "docs/$name.svg"
    if [ -n "$png_dir" ]; then
        dot -Tpng -Gdpi=96 "$source" -o "$png_dir/$name.png"
    fi
    echo "docs/$name.svg"
done
