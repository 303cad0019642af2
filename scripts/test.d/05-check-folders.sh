#!/usr/bin/env bash
# scripts/check-folders must fail on a header another folder reads however its include is spelled, and
# pass where the folder uses the one it reads: a small ninja build of planted sources shows both. It is
# laid out as CMake's: sources named relative to the build folder, headers reached through the include
# roots' links only, and the check run from the checkout rather than the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
check="$PWD/scripts/check-folders"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/lut" "$work/src/editor" "$work/src/util" "$work/build/folders" "$work/build/include/editor" \
  "$work/build/include/lut"
ln -s "$work/src/editor" "$work/build/include/editor/editor"
ln -s "$work/src/lut" "$work/build/include/lut/lut"
echo 'inline int rowScroll() { return 1; }' >"$work/src/editor/row_scroll.h"
echo 'inline int helper() { return 2; }' >"$work/src/util/helper.h"
printf 'util' >"$work/build/folders/lut.uses"
printf 'lut;util' >"$work/build/folders/editor.uses"
: >"$work/build/folders/util.uses"
spellings=(
  '#include "./../editor/row_scroll.h"'
  '#include "lut/../editor/row_scroll.h"'
  '#include <../editor/editor/row_scroll.h>'
  $'#define PLANTED <../editor/editor/row_scroll.h>\n#include PLANTED'
)
run() {  # run NAME SOURCE-TEXT: builds src/lut/NAME.cpp and checks the folders
  printf '%s\nint planted() { return 0; }\n' "$2" >"$work/src/lut/$1.cpp"
  cat >"$work/build/build.ninja" <<NINJA
rule cxx
  command = c++ -MD -MF \$out.d -I$work/build/include/lut -c \$in -o \$out
  depfile = \$out.d
  deps = gcc
build src/lut/CMakeFiles/tintora_lut.dir/$1.cpp.o: cxx ../src/lut/$1.cpp
NINJA
  ninja -C "$work/build" -t clean >/dev/null
  ninja -C "$work/build" >/dev/null
  "$check" "$work/build" "$work" 2>"$work/err" >/dev/null
}
i=0
for spelling in "${spellings[@]}"; do
  i=$((i + 1))
  if run "planted$i" "$spelling"; then
    echo "check-folders passed an editor header read from lut through: $spelling" >&2
    exit 1
  fi
  grep -q "reads .*row_scroll.h of folder 'editor', which 'lut' does not use" "$work/err" || {
    echo "check-folders did not name the header for: $spelling" >&2; cat "$work/err" >&2; exit 1; }
  rm "$work/src/lut/planted$i.cpp"
done
run allowed '#include "../util/helper.h"' || { echo "check-folders refused a header of a used folder" >&2; cat "$work/err" >&2; exit 1; }
echo "check-folders: ${#spellings[@]} planted spellings refused, a used folder's header passed"
