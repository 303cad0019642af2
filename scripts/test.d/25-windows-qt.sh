#!/usr/bin/env bash
# Cross-compiles the whole Windows program, its view tests and the Wine suite's programs against
# Qt for Windows (scripts/build-windows); 35-windows-wine.sh runs them.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build-windows
echo "Windows build with Qt done: $(cd build-windows/bin && ls -- *.exe | tr '\n' ' ')"
