#!/usr/bin/env bash
# Runs the Windows program of build-windows under Wine, as a Windows user would: its view tests on
# Qt's offscreen platform, then, under Xvfb, tintora.exe installed into program folders with the
# sample exchange files and driven through its real windows with xdotool (scripts/lib/windows-road.bash):
# OK with the host's automation server running (G0 received, lut.tmp the same as the Linux program's),
# the save and system colour dialogs owned by the right windows, Cancel, and no server at all.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TINTORA_WINE_BOUNDED:-}" ]; then
  scripts/ensure-packages wine wine64 xvfb xauth xdotool imagemagick fonts-liberation dbus-daemon dbus-bin
  # Normally the cross-build step has just run; on its own, this step brings that build up to date.
  if [ -f build-windows/build.ninja ]; then cmake --build build-windows -j "$(nproc)" >/dev/null; else scripts/build-windows; fi
  # The reference output comes from the Linux program.
  [ -x build/bin/tintora ] && [ -x build/bin/tintora-host ] || scripts/build
  # From here on the step is bounded in time, whatever hangs inside Wine.
  TINTORA_WINE_BOUNDED=1 exec timeout --kill-after=15 600 bash "$PWD/scripts/test.d/35-windows-wine.sh" "$@"
fi

source scripts/lib/wine.bash
wine_use_prefix "$PWD/build-windows/wineprefix"
bin=build-windows/bin
trap wine_stop EXIT
wine_prepare

echo "-- tintora_view_tests.exe under Wine (offscreen)"
(
  unset DISPLAY WAYLAND_DISPLAY
  QT_QPA_PLATFORM=offscreen timeout --kill-after=10 300 wine "$bin/tintora_view_tests.exe" --gtest_brief=1
)

# The program as the package installs it.
installed=build-windows/installed
rm -rf "$installed" build-windows/road
cmake --install build-windows --prefix "$installed" >/dev/null
mkdir -p build-windows/road
# Wine's desktop keeps the display it was started with: start a new session on the X server.
wine_stop
timeout --kill-after=10 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c 'bash "$0" "$@"; status=$?; wineserver -k; wineserver -w; exit $status' \
  "$PWD/scripts/lib/windows-road.bash" "$PWD/$installed" "$PWD/$bin" "$PWD/build-windows/road" "$PWD/build/bin"
echo "Windows program tests under Wine passed."
