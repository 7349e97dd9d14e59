#!/usr/bin/env bash
# One-time step, kept for the record: fetches the Overpass web fonts from the npm registry and
# turns them into the TrueType files committed beside this script. Not part of the build.
#   npm package @fontsource/overpass 5.3.0, files overpass-latin-{400,600}-normal.woff2
#   woff2_decompress from Debian's woff2 package
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm pack @fontsource/overpass@5.3.0
tar xzf fontsource-overpass-5.3.0.tgz
for weight in 400 600; do
    cp "package/files/overpass-latin-$weight-normal.woff2" .
    woff2_decompress "overpass-latin-$weight-normal.woff2"
done
cp overpass-latin-600-normal.ttf "$here/overpasssemibold.ttf"
cp overpass-latin-400-normal.ttf "$here/overpassregular.ttf"
cp package/LICENSE "$here/OFL.txt"
