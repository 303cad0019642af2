#!/usr/bin/env bash
# Runs the Windows program of build-windows under Wine, as a Windows user would: its view tests on
# Qt's offscreen platform, then, under Xvfb, tintora.exe installed into program folders with the
# sample exchange files and driven through its real windows with xdotool (scripts/lib/windows-road.bash):
# OK with the host's automation server running (G0 received, lut.tmp the same as the Linux program's),
# the save and system colour dialogs owned by the right windows, Cancel, and no server at all.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TINTORA_WINE_BOUNDED:-}" ]; then
  scripts/ensure-packages wine wine64 xvfb xauth xdotool imagemagick fonts-liberation fonts-dejavu-core dbus-daemon dbus-bin
  # Normally the cross-build step has just run; on its own, this step brings that build up to date.
  if [ -f build-windows/build.ninja ]; then cmake --build build-windows -j "$(nproc)" >/dev/null; else scripts/build-windows; fi
  # The reference output comes from the Linux program.
  [ -x build/bin/tintora ] && [ -x build/bin/tintora-host ] || scripts/build
  # From here on the step is bounded in time, whatever hangs inside Wine.
  TINTORA_WINE_BOUNDED=1 exec timeout --kill-after=15 900 bash "$PWD/scripts/test.d/35-windows-wine.sh" "$@"
fi

source scripts/lib/wine.bash
wine_use_prefix "$PWD/build-windows/wineprefix"
bin=build-windows/bin
trap wine_stop EXIT
wine_prepare

# Wine does not hand QT_QPA_PLATFORM to the programs: the platform goes on the command line.
echo "-- tintora_view_tests.exe under Wine (offscreen)"
(
  unset DISPLAY WAYLAND_DISPLAY
  timeout --kill-after=10 300 wine "$bin/tintora_view_tests.exe" -platform offscreen --gtest_brief=1
)

# Wine's desktop keeps the display it was started with: each Xvfb run starts a new session.
wine_stop
echo "-- the view tests that read the screen, under Wine and Xvfb (Windows platform)"
log=build-windows/colour-xvfb.log
status=0
timeout --kill-after=10 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c 'wine "$0" -platform windows --gtest_filter="ColourXvfb.*"; status=$?; wineserver -k; wineserver -w; exit $status' \
  "$bin/tintora_view_tests.exe" >"$log" 2>&1 || status=$?
grep -E '^\[ +(OK|FAILED|SKIPPED|PASSED) +\]|Failure|Expected|Which is|Skipped' "$log" || true
# A skipped or missing test must not pass for a run one.
if [ "$status" -ne 0 ] || ! grep -q '^\[  PASSED  \] 1 test' "$log" || grep -q 'SKIPPED' "$log"; then
  echo "screen sampling under Wine failed"
  exit 1
fi

# The side windows at 100, 150 and 200 % of two screen sizes, by the desktop's dpi.
echo "-- the side windows' placement under Wine and Xvfb (Windows platform)"
bash scripts/lib/side-windows.bash wine "$bin/tintora_view_tests.exe"

# The program as the package installs it.
installed=build-windows/installed
rm -rf "$installed" build-windows/road
cmake --install build-windows --prefix "$installed" >/dev/null
mkdir -p build-windows/road
wine_stop
timeout --kill-after=10 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c 'bash "$0" "$@"; status=$?; wineserver -k; wineserver -w; exit $status' \
  "$PWD/scripts/lib/windows-road.bash" "$PWD/$installed" "$PWD/$bin" "$PWD/build-windows/road" "$PWD/build/bin"
echo "Windows program tests under Wine passed."
