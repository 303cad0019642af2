#!/usr/bin/env bash
# The user's package: dist/tintora-windows-x64.zip (scripts/package-windows) unpacked alone into an
# empty folder with the host's exchange files starts under Wine, shows the editor, and OK writes
# lut.tmp; every DLL it loads comes from that folder or from Windows itself.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${TINTORA_WINE_BOUNDED:-}" ]; then
  scripts/ensure-packages wine wine64 xvfb xauth xdotool unzip fonts-liberation fonts-dejavu-core
  scripts/package-windows
  TINTORA_WINE_BOUNDED=1 exec timeout --kill-after=15 300 bash "$PWD/scripts/test.d/36-windows-package.sh" "$@"
fi

source scripts/lib/wine.bash
wine_use_prefix "$PWD/build-windows/wineprefix"
trap wine_stop EXIT
wine_prepare
folder=$PWD/build-windows/unpacked
rm -rf "$folder"
mkdir -p "$folder"
unzip -q dist/tintora-windows-x64.zip -d "$folder"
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
