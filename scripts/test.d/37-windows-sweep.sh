#!/usr/bin/env bash
# The action sweep with the Windows program under Wine, in real windows on Xvfb (Qt's Windows platform):
# every button, menu entry, list entry and key of the program's windows, the system's file and colour
# dialogs answered as a user does (Cancel, or a name or a colour typed and OK); prints how many actions
# it drove in each window. Needs the cross-build of 25-windows-qt.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TINTORA_WINE_BOUNDED:-}" ]; then
  scripts/ensure-packages wine wine64 xvfb xauth
  if [ -f build-windows/build.ninja ]; then cmake --build build-windows -j "$(nproc)" >/dev/null; else scripts/build-windows; fi
  # From here on the step is bounded in time, whatever hangs inside Wine.
  TINTORA_WINE_BOUNDED=1 exec timeout --kill-after=15 400 bash "$PWD/scripts/test.d/37-windows-sweep.sh" "$@"
fi

source scripts/lib/wine.bash
wine_use_prefix "$PWD/build-windows/wineprefix"
bin=build-windows/bin
trap wine_stop EXIT
wine_prepare
# Wine's desktop keeps the display it was started with: each Xvfb run starts a new session.
wine_stop

log=build-windows/action-sweep.log
status=0
timeout --kill-after=10 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c 'wine "$0" -platform windows --gtest_filter="ActionSweepTest.*"; status=$?; wineserver -k; wineserver -w; exit $status' \
  "$bin/tintora_view_tests.exe" >"$log" 2>&1 || status=$?
tr -d '\r' <"$log" | grep -aE '^\[ +(OK|FAILED|PASSED|SKIPPED) +\]|Failure|Expected|Which is|crashed in|trace:|^action sweep|^  ' || true
# A skipped or missing test must not pass for a run one.
if [ "$status" -ne 0 ] || ! tr -d '\r' <"$log" | grep -aq '^\[  PASSED  \] 2 tests' || grep -aq 'SKIPPED' "$log"; then
  echo "the action sweep under Wine failed (exit $status; the whole log: $log)"
  exit 1
fi
echo "The action sweep passed with the Windows program under Wine."
