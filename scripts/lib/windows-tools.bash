# Run by scripts/test.d/36-windows-package.sh with the Wine prefix prepared (no display needed):
#   bash scripts/lib/windows-tools.bash PACKAGE_FOLDER LINUX_BIN WORK
# Runs tintora-classify.exe and tintora-convert.exe from the unpacked package and the Linux build's
# tintora-classify and tintora-convert on the same files, named in Cyrillic, Greek and Latin letters
# outside the ANSI code page (in the arguments, the inputs, --out and the output's folder), and
# compares their exit status, what they print and the files they write. The printed lines end in
# CR LF on Windows, as its text files do; that is the one difference allowed.
set -euo pipefail
package=$1 linux_bin=$2 work=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$here/../../data/us-unemployment/unemployment.tsv ramp=$here/../../tests/data/ramps/two.cpt
# Wine turns the arguments into the wide command line from this locale's UTF-8.
export LC_ALL=C.UTF-8

fail() { echo "FAILED: $*" >&2; exit 1; }
rm -rf "$work"
for side in linux windows; do
  mkdir -p "$work/$side/вывод Ł"
  cp "$data" "$work/$side/данные ü.tsv"
  cp "$ramp" "$work/$side/Χρώματα é.cpt"
done
cases=(
  'classify|данные ü.tsv|--column|rate|--method|jenks|--classes|4|--colours|Χρώματα é.cpt|--out|вывод Ł/κλάσεις ñ.lut'
  'classify|данные ü.tsv|--column|rate|--method|quantile|--out|вывод Ł/classes ß.cpt'
  'convert|Χρώματα é.cpt|вывод Ł/Ramp ß.xml'
  'convert|Χρώματα é.cpt|вывод Ł/equal ø.json|--scale|equalise:данные ü.tsv|--column|rate'
  'classify|нет ö.tsv|--method|jenks'
  'convert|нет ö.cpt|вывод Ł/none.lut'
)
n=0
for line in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"$line"
  tool=tintora-${words[0]} arguments=("${words[@]:1}")
  n=$((n + 1))
  (cd "$work/linux" && "$linux_bin/$tool" "${arguments[@]}" >"../$n.linux.out" 2>"../$n.linux.err") &&
    linux_status=0 || linux_status=$?
  (cd "$work/windows" && timeout 60 wine "$package/$tool.exe" "${arguments[@]}" >"../$n.windows.out" 2>"../$n.windows.err") &&
    windows_status=0 || windows_status=$?
  what="$tool ${arguments[*]}"
  [ "$linux_status" = "$windows_status" ] || fail "$what: exit $windows_status on Windows, $linux_status on Linux ($(cat "$work/$n.windows.err"))"
  for stream in out err; do
    cmp -s "$work/$n.windows.$stream" "$work/$n.linux.$stream" ||
      fail "$what: std$stream differs: $(diff "$work/$n.windows.$stream" "$work/$n.linux.$stream" | head -n 6)"
  done
  echo "$what: exit $linux_status, the same output"
done
diff -r "$work/linux/вывод Ł" "$work/windows/вывод Ł" >/dev/null || fail "the written files differ: $(diff -rq "$work/linux/вывод Ł" "$work/windows/вывод Ł")"
for out in "κλάσεις ñ.lut" "classes ß.cpt" "Ramp ß.xml" "equal ø.json"; do
  [ -s "$work/windows/вывод Ł/$out" ] || fail "no $out written: $(ls "$work/windows/вывод Ł")"
done
written=$(find "$work/windows/вывод Ł" -type f | wc -l)
grep -q 'Ramp ß\|Χρώματα é' "$work/windows/вывод Ł/Ramp ß.xml" || fail "the QGIS file does not name the ramp by its file"
echo "The tools from the package: $n runs on names outside the code page, the same as on Linux ($written files written)"
