#!/usr/bin/env bash
# Tintora's colour files against the real peers: gdaldem (gdal-bin) colours a raster with them as
# Tintora does, every palette of gmt-common evaluates as gmt itself colours it, each program's colour
# names read as the program reads them, and class breaks hold on 32-bit rasters in gdaldem and GMT.
# The plain test run skips these when the peers are missing; here they are installed and must pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages gdal-bin gmt gmt-common
cmake --build build -j "$(nproc)" --target tintora_model_tests >/dev/null
TINTORA_REQUIRE_PEERS=1 ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 --no-tests=error -L '^peers-ramp$'
