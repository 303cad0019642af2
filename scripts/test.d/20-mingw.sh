#!/usr/bin/env bash
# Cross-compiles the standard-library model, its tests and the Windows-only sources with mingw-w64.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages g++-mingw-w64-x86-64 googletest ccache
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTINTORA_MODEL_ONLY=ON \
  -DTINTORA_BENCH=OFF >/dev/null
cmake --build build-mingw -j "${TINTORA_JOBS:-$(nproc)}"
echo "mingw-w64 build done: $(ls build-mingw/bin)"
