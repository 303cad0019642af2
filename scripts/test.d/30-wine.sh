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

export WINEPREFIX="$PWD/build-mingw/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask on a display.
export WINEDLLOVERRIDES="mscoree,mshtml="
bin=build-mingw/bin
# The stand-in host object of the COM tests registers itself under this class.
standin_class='{6A1D2C3E-4B5F-4E60-9A7B-8C9DA0B1C2D3}'

stop_wine() { timeout 30 wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

run() {  # run SECONDS PROGRAM.exe: one test program, bounded in time
  echo "-- $2 under Wine"
  timeout --kill-after=10 "$1" wine "$bin/$2" --gtest_brief=1
}

(
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 240 wineboot -i >/dev/null 2>&1
    # The new prefix is still being set up (its service database locked) until the server ends.
    timeout 120 wineserver -w
  fi
  # The running object table lives in the RPC service.
  for attempt in 1 2 3 4 5; do
    status=$(timeout 60 wine net start rpcss 2>&1 || true)
    if grep -qiE "already running|started" <<<"$status"; then break; fi
    [ "$attempt" -lt 5 ] || { echo "The RPC service of Wine did not start." >&2; exit 1; }
    sleep 2
  done
  timeout 60 wine reg add 'HKCR\MapInfo.Application\CLSID' /ve /d "$standin_class" /f >/dev/null
  # Windows open in a virtual desktop of a fixed size: no window manager to wait for, the same screen
  # everywhere.
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
  run 180 tintora_model_tests.exe
  [ ! -e "$bin/tintora_com_tests.exe" ] || run 60 tintora_com_tests.exe
)
if [ -e "$bin/tintora_win32_tests.exe" ]; then
  # Wine's desktop keeps the display it was started with: start a new session on the X server.
  stop_wine
  timeout 60 wineserver -w || true
  echo "-- tintora_win32_tests.exe under Wine and Xvfb"
  # The Wine session ends before its X server does.
  timeout --kill-after=10 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'wine "$0" --gtest_brief=1; status=$?; wineserver -k; wineserver -w; exit $status' \
    "$bin/tintora_win32_tests.exe"
fi
echo "Wine tests passed."
