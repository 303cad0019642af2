#!/usr/bin/env bash
# The map host with the real Tintora on an Xvfb screen: tintora-host map starts Tintora on the bundled
# US counties, xdotool presses OK (the map is written as a PNG from the colours) or Cancel (the host
# says so and writes no picture); the LUT it kept colours the same map through --lut.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages xvfb xdotool x11-utils dbus-daemon dbus-bin
[ -x build/bin/tintora ] && [ -x build/bin/tintora-host ] || cmake --build build --target tintora tintora-host

display=91
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }

# The editor's OK and Cancel buttons, in pixels from its top left (their twips / 15, centred).
ok_button="504 292"
cancel_button="444 292"

# run BUTTON NAME: the loop with the real Tintora, BUTTON pressed in its editor. Sets $status.
run() {
  local button=$1 name=$2
  mkdir -p "$work/$name"
  dbus-run-session -- build/bin/tintora-host map --layer data/us-unemployment/us-10m.json:counties --key id \
    --values data/us-unemployment/unemployment.tsv --join id --value rate --folder "$work/$name" \
    --png "$work/$name/map.png" >"$work/$name.log" 2>&1 &
  local host=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --class '^tintora$' | head -n 1) || true
  if [ -z "$window" ]; then
    kill "$host" 2>/dev/null || true
    echo "Tintora's editor did not show"
    cat "$work/$name.log"
    exit 1
  fi
  sleep 0.5
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $button click 1
  status=0
  timeout 60 tail --pid="$host" -f /dev/null || true
  wait "$host" || status=$?
}

fail() {
  echo "map host under Xvfb: $1"
  cat "$work/$2.log"
  exit 1
}

run "$ok_button" ok
[ "$status" -eq 0 ] || fail "OK did not give a picture (exit $status)" ok
grep -q "^Do HUEPAINT.MBX G0$" "$work/ok.log" || fail "no G0 on the bus" ok
[ -s "$work/ok/map.png" ] || fail "no map.png" ok
# Tintora's first LUT runs from black to white: every colour it wrote is a grey.
lines=$(grep -c . "$work/ok/lut.tmp")
greys=$(tr -d '\r' <"$work/ok/lut.tmp" | awk -F, '{ c = int($2); r = int(c / 65536); g = int(c / 256) % 256; b = c % 256;
  if (r == g && g == b) n++ } END { print n + 0 }')
[ "$lines" -eq 3218 ] && [ "$greys" -eq "$lines" ] || fail "lut.tmp has $lines lines, $greys of them grey" ok
echo "OK: $lines counties coloured by Tintora, map.png $(stat -c %s "$work/ok/map.png") bytes"

# The LUT Tintora kept on OK colours the same map through --lut, without Tintora: the same picture.
last="$work/ok/myLuts/last.lut"
[ -s "$last" ] || fail "Tintora kept no $last" ok
build/bin/tintora-host map --layer data/us-unemployment/us-10m.json:counties --key id \
  --values data/us-unemployment/unemployment.tsv --join id --value rate --lut "$last" \
  --png "$work/ok/from-lut.png" >"$work/from-lut.log" 2>&1 || fail "--lut $last failed" from-lut
cmp -s "$work/ok/map.png" "$work/ok/from-lut.png" || fail "the map from last.lut differs from Tintora's" from-lut
echo "--lut: the kept LUT gives Tintora's map, byte for byte"

run "$cancel_button" cancel
[ "$status" -eq 1 ] || fail "Cancel did not end the host with a failure (exit $status)" cancel
grep -q "Tintora ended without sending colours" "$work/cancel.log" || fail "the host did not say why" cancel
[ ! -e "$work/cancel/map.png" ] || fail "a picture after Cancel" cancel
echo "Cancel: the host kept its colours and wrote no picture"

# Recolour… starts Tintora on the design the last OK exported: classes applied in the first run, OK
# in the second as it opens, and the second export is the first one's, colour for colour (a Tintora
# that started afresh would send black to white).
mkdir -p "$work/recolour"
dbus-run-session -- build/bin/tintora-host map --layer data/us-unemployment/us-10m.json:counties --key id \
  --values data/us-unemployment/unemployment.tsv --join id --value rate --folder "$work/recolour" \
  >"$work/recolour.log" 2>&1 &
host=$!
trap 'kill "$host" 2>/dev/null || true; kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
# editor: the visible Tintora window, waited for.
editor() { timeout 30 xdotool search --sync --onlyvisible --class '^tintora$' | head -n 1; }
# exports N: waits until the host has been told of N exports.
exports() { for _ in $(seq 300); do [ "$(grep -c '^Do HUEPAINT.MBX G0$' "$work/recolour.log")" -ge "$1" ] && return 0; sleep 0.1; done; return 1; }
window=$(editor) || fail "Tintora's editor did not show" recolour
sleep 0.5
xdotool mousemove --window "$window" 474 31 click 1
classes=$(timeout 10 xdotool search --sync --onlyvisible --name '^Classes$' | head -n 1) || fail "no Classes window" recolour
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$classes")"
xdotool mousemove --window "$classes" $((WIDTH - 130)) $((HEIGHT - 22)) click 1
sleep 0.3
xdotool mousemove --window "$window" $ok_button click 1
exports 1 || fail "the first run sent no colours" recolour
cp "$work/recolour/lut.tmp" "$work/first.tmp"
coloured=$(tr -d '\r' <"$work/first.tmp" | awk -F, '{ c = int($2); r = int(c / 65536); g = int(c / 256) % 256; b = c % 256;
  if (!(r == g && g == b)) n++ } END { print n + 0 }')
[ "$coloured" -gt 0 ] || fail "the classes applied in the first run gave no colour" recolour
map=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tintora map host$' | head -n 1) || fail "no map window" recolour
sleep 0.5
xdotool mousemove --window "$map" 35 15 click 1  # the tool bar's first button, Recolour…
sleep 1
window=$(editor) || fail "Recolour… showed no editor" recolour
sleep 0.5
xdotool mousemove --window "$window" $ok_button click 1
exports 2 || fail "the second run sent no colours" recolour
cmp -s "$work/first.tmp" "$work/recolour/lut.tmp" || fail "the second run did not start on the first run's design" recolour
kill "$host" 2>/dev/null || true
echo "Recolour…: the second run started on the design the first exported"
