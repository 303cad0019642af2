#!/usr/bin/env bash
# Cross-compiles the whole Windows program (tintora.exe), its view tests and the Wine suite's own
# programs with mingw-w64 against Qt for Windows (scripts/windows-qt), into build-windows.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages g++-mingw-w64-x86-64-posix googletest cmake ninja-build
qt=$(scripts/windows-qt | tail -n1)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -dumpmachine)
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DTINTORA_BENCH=OFF -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" >/dev/null
cmake --build build-windows -j "${TINTORA_JOBS:-$(nproc)}" >build-windows/build.log 2>&1 ||
  { grep -E -B2 -A8 'error|FAILED' build-windows/build.log | head -n 80; exit 1; }
echo "Windows build with Qt done: $(cd build-windows/bin && ls -- *.exe | tr '\n' ' ')"
