#!/usr/bin/env bash
# The user's package: dist/tintora-windows-x64.zip (scripts/package-windows) unpacked alone into an
# empty folder with the host's exchange files starts under Wine, shows the editor, and OK writes
# lut.tmp; every DLL it loads comes from that folder or from Windows itself. Its command-line tools
# give the Linux build's output on names outside the code page (scripts/lib/windows-tools.bash).
# tintora.exe carries its icon, version information (with its copyright) and manifest; the package
# has no plugins the program never loads; and a DLL planted in the folder under a system DLL's name
# is loaded only where Qt's own DLLs import it at start-up, exactly the names the README lists
# (scripts/lib/planted-dlls.bash).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TINTORA_WINE_BOUNDED:-}" ]; then
  scripts/ensure-packages wine wine64 xvfb xauth xdotool unzip fonts-liberation fonts-dejavu-core icoutils binutils
  scripts/package-windows
  # The tools' reference output comes from the Linux build.
  [ -x build/bin/tintora-classify ] && [ -x build/bin/tintora-convert ] || scripts/build
  TINTORA_WINE_BOUNDED=1 exec timeout --kill-after=15 600 bash "$PWD/scripts/test.d/36-windows-package.sh" "$@"
fi

source scripts/lib/wine.bash
wine_use_prefix "$PWD/build-windows/wineprefix"
trap wine_stop EXIT
wine_prepare
folder=$PWD/build-windows/unpacked
rm -rf "$folder"
mkdir -p "$folder"
unzip -q dist/tintora-windows-x64.zip -d "$folder"

echo "-- the command-line tools from the package, on names outside the code page, against Linux"
(unset DISPLAY WAYLAND_DISPLAY; bash scripts/lib/windows-tools.bash "$folder" "$PWD/build/bin" "$PWD/build-windows/tools")

echo "-- tintora.exe's own resources, read back from the file"
fail() { echo "FAILED: $*" >&2; exit 1; }
exe=$folder/tintora.exe
manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" | tr -d '\r')
for setting in '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
  '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
  grep -qF -- "$setting" <<<"$manifest" || fail "the manifest lacks $setting"
done
version=$(wrestool -x --raw --type=16 "$exe" | iconv -f utf-16le -t utf-8 | tr -c '[:print:]' '\n' | grep -v '^$')
for pair in "ProductName Tintora" "OriginalFilename tintora.exe" "FileDescription Tintora: colour look-up tables for a desktop GIS"; do
  grep -A1 -xF "${pair%% *}" <<<"$version" | grep -qxF "${pair#* }" || fail "the version information lacks $pair"
done
grep -A1 -xF LegalCopyright <<<"$version" | grep -qE '^Copyright \(C\) [0-9]{4} the Tintora developers$' ||
  fail "the version information lacks LegalCopyright"
wrestool -x --type=14 --name=IDI_ICON1 "$exe" >build-windows/tintora-read-back.ico || fail "no icon IDI_ICON1"
sizes=$(icotool -l build-windows/tintora-read-back.ico | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
[ "$sizes" = "16 20 24 32 40 48 64 256 " ] || fail "the icon has the sizes $sizes"
echo "manifest, version information and icon ($sizes) in place"
! find "$folder/plugins" -mindepth 1 -maxdepth 1 ! -name platforms ! -name styles | grep . ||
  fail "plugins the program never loads are in the package"
printf '0,1\r\n50,2\r\n100,3\r\n' >"$folder/col.tmp"
printf '50,5\r\n100,3\r\n' >"$folder/lut.tmp"
wine_stop
timeout --kill-after=10 120 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  folder=$1 probe=$2
  WINEDEBUG=+loaddll wine "$folder/tintora.exe" 2>"$folder/../unpacked-dlls.log" &
  program=$!
  geometry=$(timeout 60 wine "$probe" wait Palettina 60 | tr -d "\r") || { echo "FAILED: no editor" >&2; exit 1; }
  read -r x y _ <<<"$geometry"
  sleep 1
  # OK (no automation server here), then the message box.
  xdotool mousemove $((x + 504)) $((y + 292)) click 1
  timeout 60 wine "$probe" wait Problem 20 >/dev/null || { echo "FAILED: no message after OK" >&2; exit 1; }
  timeout 60 wine "$probe" close Problem >/dev/null
  # 2: the colours are written but the host could not be told.
  wait "$program" && status=0 || status=$?
  wineserver -k; wineserver -w
  [ "$status" -eq 2 ] || { echo "FAILED: tintora.exe ended with $status" >&2; exit 1; }' _ "$folder" "$PWD/build-windows/bin/tintora-window-probe.exe"
[ "$(cat "$folder/lut.tmp")" = $'5.00,8421504.00\r\n3.00,16777215.00\r' ] ||
  { echo "FAILED: lut.tmp reads: $(cat -A "$folder/lut.tmp")" >&2; exit 1; }
# Native DLLs loaded from anywhere but the unpacked folder and Wine's system folders.
folder_win=$(printf '%s' "Z:$folder" | tr / '\\')
strays=$(grep -o 'Loaded L"[^"]*" at [0-9A-F]*: native' build-windows/unpacked-dlls.log | sed 's/^Loaded L"//; s/" at .*//; s/\\\\/\\/g' |
  grep -viF -e "$folder_win\\" -e 'C:\windows\' || true)
[ -z "$strays" ] || { echo "FAILED: DLLs from outside the program folder: $strays" >&2; exit 1; }
echo "The unpacked package runs: $(grep -c 'native' build-windows/unpacked-dlls.log) native DLLs, all from its folder or Windows."

echo "-- a DLL planted in the program folder under each system DLL name the program may load"
rm -f "$folder/col.tmp" "$folder/lut.tmp"
wine_stop
timeout --kill-after=10 400 xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash -c 'bash "$0" "$@"; status=$?; wineserver -k; wineserver -w; exit $status' "$PWD/scripts/lib/planted-dlls.bash" \
  "$folder" "$PWD/build-windows/bin/planted-marker.dll" "$PWD/build-windows/bin/tintora-window-probe.exe" "$PWD/build-windows" \
  >build-windows/planted-dlls.txt
echo "Loaded from the program folder: $(grep ' loaded$' build-windows/planted-dlls.txt | cut -d' ' -f1 | tr '\n' ' ')(of $(wc -l <build-windows/planted-dlls.txt) names tried)"
