#!/usr/bin/env bash
# The editor's side windows on real X screens (Xvfb) of 1600 x 1000 and 1280 x 720 at 100, 150 and
# 200 %: inside the screen, never over the stop rows or each other, beside the editor where there
# is room; the browser over the editor (scripts/lib/side-windows.bash).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages xvfb xauth
[ -x build/bin/tintora_view_tests ] || scripts/build
bash scripts/lib/side-windows.bash xvfb build/bin/tintora_view_tests
echo "Side windows on Xvfb passed."
