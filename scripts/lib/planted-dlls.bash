# Run inside xvfb-run with the Wine prefix prepared:
#   bash scripts/lib/planted-dlls.bash PROGRAM_FOLDER MARKER_DLL PROBE WORK
# Plants the marker DLL (tests/wine/planted_marker.cpp) in a copy of PROGRAM_FOLDER (tintora.exe as
# unpacked, with the host's sample files) under each system DLL name the program may load, one name
# a run, starts tintora.exe until its editor is up (or it fails), and prints one line per name:
# "NAME loaded" when the copy in the program folder ran, "NAME -" when it did not. The names: every
# DLL that a program file imports, and every DLL name written in tintora.exe (delay-loaded ones,
# ones it loads by name), less the program's own files and the API sets. Names are compared without
# regard to case, as Windows does (the loader may spell a name as the importing file does:
# AUTHZ.dll). Fails when a name loaded that neither a program file imports at start-up nor Windows
# keeps among its known DLLs (those it always takes from the system folder): one that only a plugin
# imports, or a delay-loaded one; when one loaded that Windows does not keep among its known DLLs
# and README-Windows.txt does not name for the user; and when what loaded is not exactly the list
# the README gives for Wine.
set -euo pipefail
source=$1 marker=$2 probe=$3 work=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sample.bash"

lower() { tr '[:upper:]' '[:lower:]'; }
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r' | lower; }
# Windows 10's known DLLs (Wine keeps no such list: its own DLLs may load others from the folder).
known="advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf msvcrt
normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32 wldap32 ws2_32"
own=$(find "$source" -type f -printf '%f\n' | lower | sort -u)
# Imported at start-up: by tintora.exe and by the DLLs beside it (the plugins come later).
startup=$( (imports "$source/tintora.exe"; for f in "$source"/*.dll; do if [ -e "$f" ]; then imports "$f"; fi; done) | sort -u)
names=$( (find "$source" -type f \( -iname '*.dll' -o -iname '*.exe' \) -print0 | while IFS= read -r -d '' f; do imports "$f"; done
  strings -n 5 "$source/tintora.exe" | grep -ixE '[a-z0-9_]+\.dll' | lower) |
  sort -u | grep -vE '^(api|ext)-ms-' | comm -23 - <(echo "$own"))

# No crash dialog from Wine's debugger when a planted DLL breaks the program.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

folder=$work/planted
rm -rf "$folder"
mkdir -p "$folder"
cp -r "$source/." "$folder/"
sample_exchange "$folder"
unexpected="" unnamed="" loaded=""
# What the user is told could run inside the program, and what the README says loads under Wine.
told=$(sed -n '/would run inside Tintora:/,/None of them/p' "$here/../../packaging/windows/README-Windows.txt" |
  grep -oiE '[a-z0-9_]+\.dll' | lower | sort -u || true)
documented=$(grep -F 'Loaded from the program folder under Wine' "$here/../../README.md" | grep -oE '`[a-z0-9_]+`' |
  tr -d '`' | sed 's/$/.dll/' | sort -u || true)
[ -n "$told" ] && [ -n "$documented" ] || { echo "FAILED: the READMEs' lists of names were not found" >&2; exit 1; }
for name in $names; do
  rm -f "$folder"/*.loaded
  cp "$marker" "$folder/$name"
  wine "$folder/tintora.exe" >/dev/null 2>&1 &
  program=$!
  for _ in $(seq 100); do
    find "$folder" -maxdepth 1 -iname "$name.loaded" | grep -q . && break
    kill -0 "$program" 2>/dev/null || break
    timeout 10 wine "$probe" wait Palettina 0 >/dev/null 2>&1 && { sleep 1; break; }
    sleep 0.1
  done
  timeout 10 wine "$probe" close Palettina >/dev/null 2>&1 || true
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  rm -f "$folder/$name"
  if find "$folder" -maxdepth 1 -iname "$name.loaded" | grep -q .; then
    echo "$name loaded"
    loaded+="$name"$'\n'
    grep -qxF "$name" <<<"$startup" || grep -qw "${name%.dll}" <<<"$known" || unexpected+=" $name"
    grep -qw "${name%.dll}" <<<"$known" || grep -qxF "$name" <<<"$told" || unnamed+=" $name"
  else
    echo "$name -"
  fi
done
rm -rf "$folder"
[ -z "$unexpected" ] || { echo "FAILED: loaded from the program folder though nothing imports them at start-up:$unexpected" >&2; exit 1; }
[ -z "$unnamed" ] || { echo "FAILED: loaded from the program folder, and README-Windows.txt does not name them:$unnamed" >&2; exit 1; }
loaded=$(printf '%s' "$loaded" | sort -u)
[ "$loaded" = "$documented" ] || {
  echo "FAILED: under Wine these loaded: $(echo $loaded); the README says: $(echo $documented)" >&2
  exit 1
}
