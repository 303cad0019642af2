#!/usr/bin/env bash
# Screen sampling on a real X server: the colour dialog's pick and 5 x 5 modes follow known pixels
# drawn on an Xvfb screen, and a click at the X server ends them.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages xvfb xdotool x11-utils
[ -x build/bin/tintora_view_tests ] || scripts/build

display=91
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }

log=$(mktemp)
status=0
QT_QPA_PLATFORM=xcb timeout 120 build/bin/tintora_view_tests --gtest_filter='ColourXvfb.*' >"$log" 2>&1 || status=$?
grep -v "XDG_RUNTIME_DIR" "$log" || true
# A skipped or missing test must not pass for a run one.
if [ "$status" -ne 0 ] || ! grep -q "^\[  PASSED  \] 1 test" "$log" || grep -q "SKIPPED" "$log"; then
  rm -f "$log"
  echo "colour sampling under Xvfb failed"
  exit 1
fi
rm -f "$log"
