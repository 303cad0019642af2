# The side windows' placement on real screens at 96, 150 and 200 % of 1600 x 1000 and 1280 x 720:
#   bash scripts/lib/side-windows.bash xvfb VIEW_TESTS      the Linux view tests on Xvfb (xcb), the
#                                                           scale by QT_SCALE_FACTOR
#   bash scripts/lib/side-windows.bash wine VIEW_TESTS.exe  the Windows view tests under Wine (the
#                                                           prefix prepared), in a virtual desktop of
#                                                           that size, the scale by the desktop's dpi
# Runs the SideWindows and PlaceSideWindow tests, and the colour window's captions in their buttons,
# once per screen and scale; fails on the first failure, naming the screen and the scale.
set -euo pipefail
road=$1 tests=$2
filter='SideWindows.*:PlaceSideWindow.*:ColourWindowButtons.*'
fail() { echo "FAILED: $*" >&2; exit 1; }
for screen in 1600x1000 1280x720; do
  for percent in 100 150 200; do
    log=$(mktemp)
    if [ "$road" = xvfb ]; then
      scale=$(awk -v p="$percent" 'BEGIN { printf "%g", p / 100 }')
      timeout --kill-after=10 120 xvfb-run -a -s "-screen 0 ${screen}x24" \
        env QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$tests" --gtest_filter="$filter" --gtest_brief=1 \
        >"$log" 2>&1 || { cat "$log"; fail "side windows on Xvfb at $screen, $percent %"; }
    else
      dpi=$((96 * percent / 100))
      timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen" /f >/dev/null
      timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
      timeout 30 wineserver -k 2>/dev/null || true
      timeout 60 wineserver -w 2>/dev/null || true
      timeout --kill-after=10 180 xvfb-run -a -s "-screen 0 ${screen}x24" \
        bash -c 'wine "$0" -platform windows --gtest_filter="$1" --gtest_brief=1; status=$?; wineserver -k; wineserver -w; exit $status' \
        "$tests" "$filter" >"$log" 2>&1 || { cat "$log"; fail "side windows under Wine at $screen, $percent %"; }
    fi
    echo "side windows at $screen, $percent %: $(tr -d '\r' <"$log" | grep -m1 '^screen ') -- $(tr -d '\r' <"$log" | grep -m1 'PASSED')"
    rm -f "$log"
  done
done
if [ "$road" = wine ]; then
  # The prefix as the other runs expect it.
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null || true
fi
