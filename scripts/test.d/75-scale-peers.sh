#!/usr/bin/env bash
# The value scales, perceptual blends and ParaView colour spaces against the real peers: matplotlib's
# norms, VTK's colour transfer functions and ParaView's own presets (python3-matplotlib,
# python3-paraview, run by Debian's /usr/bin/python3), and GMT's grd2cpt equalisation (gmt). The
# plain test run skips these when the peers are missing; here they are installed and must pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages python3-matplotlib python3-paraview gmt
cmake --build build -j "$(nproc)" --target tintora_model_tests >/dev/null
TINTORA_REQUIRE_PEERS=1 ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 --no-tests=error -L '^peers-scale$'
