#!/usr/bin/env bash
# The map host against real data and a real SVG renderer: Natural Earth's countries as Debian's
# python3-geopandas ships them (read from the installed package, never copied here) must come out in
# Equal Earth, centred and not smeared across the cut, and the SVG legend drawn by librsvg's
# rsvg-convert must match the PNG legend, the map host's and the editor's alike; the map's SVG drawn
# by rsvg-convert and by headless Chromium must match its PNG, outlines and hatch included. The plain
# test run skips these when the packages are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages python3-geopandas librsvg2-bin chromium
cmake --build build -j "$(nproc)" --target tintora_map_view_tests tintora_view_tests >/dev/null
world=/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp
[ -e "$world" ] || { echo "python3-geopandas has no $world"; exit 1; }
command -v rsvg-convert >/dev/null || { echo "librsvg2-bin has no rsvg-convert"; exit 1; }
command -v chromium >/dev/null || { echo "the chromium package has no chromium"; exit 1; }
TINTORA_REQUIRE_PEERS=1 ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 --no-tests=error -L '^peers-map$'
