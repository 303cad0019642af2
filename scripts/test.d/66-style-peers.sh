#!/usr/bin/env bash
# Layer styles in their readers: the SLD against the SLD 1.0 schema subset with xmllint, and the .qml
# and .sld loaded by Debian's QGIS 3.22 (python3-qgis, run by /usr/bin/python3 on Qt's offscreen
# platform), which must colour every feature as Tintora does. The plain test run skips these when
# the packages are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages python3-qgis libxml2-utils
cmake --build build -j "$(nproc)" --target tintora_model_tests >/dev/null
TINTORA_REQUIRE_PEERS=1 QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 \
  --no-tests=error -L '^peers-styles$'
