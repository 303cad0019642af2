#!/usr/bin/env bash
# The action sweep in real windows on an Xvfb screen: every button, menu entry, list entry and key of
# the program's windows (tests/host/action_sweep_window_test.cpp) and of the map window, each with its
# dialogs cancelled and answered; prints how many actions it drove in each window.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages xvfb x11-utils
[ -x build/bin/tintora_view_tests ] && [ -x build/bin/tintora_map_view_tests ] ||
  cmake --build build --target tintora_view_tests tintora_map_view_tests

display=91
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
log=$(mktemp)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -f "$log"' EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }

# sweep PROGRAM FILTER TESTS: the sweep's tests of PROGRAM on the X server; TESTS of them must pass.
sweep() {
  local status=0
  QT_QPA_PLATFORM=xcb timeout 240 "build/bin/$1" --gtest_filter="$2" >"$log" 2>&1 || status=$?
  grep -E '^\[ +(OK|FAILED|PASSED) +\]|Failure|Expected|Which is|crashed in|trace:|^action sweep|^  ' "$log" || true
  # A skipped or missing test must not pass for a run one.
  if [ "$status" -ne 0 ] || ! grep -q "^\[  PASSED  \] $3 test" "$log" || grep -q "SKIPPED" "$log"; then
    echo "the action sweep of $1 under Xvfb failed (exit $status)"
    exit 1
  fi
}
sweep tintora_view_tests 'ActionSweepTest.*' 2
sweep tintora_map_view_tests 'MapSweep.*' 1
echo "The action sweep passed in real windows on Xvfb."
