#!/usr/bin/env bash
# Runs the Windows test programs of the mingw-w64 build under Wine, in a private prefix inside
# build-mingw: the model tests and the COM automation tests without a display, the Win32 window
# tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TINTORA_WINE_BOUNDED:-}" ]; then
  scripts/ensure-packages wine wine64 xvfb xauth
  # Normally the cross-build step has just run; on its own, this step brings that build up to date.
  if [ -f build-mingw/build.ninja ]; then cmake --build build-mingw -j "$(nproc)" >/dev/null; else bash scripts/test.d/20-mingw.sh; fi
  # From here on the step is bounded in time, whatever hangs inside Wine.
  TINTORA_WINE_BOUNDED=1 exec timeout --kill-after=15 540 bash "$PWD/scripts/test.d/30-wine.sh" "$@"
fi

source scripts/lib/wine.bash
wine_use_prefix "$PWD/build-mingw/wineprefix"
bin=build-mingw/bin
trap wine_stop EXIT

run() {  # run SECONDS PROGRAM.exe: one test program, bounded in time
  echo "-- $2 under Wine"
  timeout --kill-after=10 "$1" wine "$bin/$2" --gtest_brief=1
}

wine_prepare
(
  unset DISPLAY WAYLAND_DISPLAY
  run 180 tintora_model_tests.exe
  [ ! -e "$bin/tintora_com_tests.exe" ] || run 60 tintora_com_tests.exe
)
if [ -e "$bin/tintora_win32_tests.exe" ]; then
  # Wine's desktop keeps the display it was started with: start a new session on the X server.
  wine_stop
  echo "-- tintora_win32_tests.exe under Wine and Xvfb"
  # The Wine session ends before its X server does.
  timeout --kill-after=10 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'wine "$0" --gtest_brief=1; status=$?; wineserver -k; wineserver -w; exit $status' \
    "$bin/tintora_win32_tests.exe"
fi
echo "Wine tests passed."
