# Run by scripts/test.d/35-windows-wine.sh inside xvfb-run, with the Wine prefix prepared:
#   bash scripts/lib/windows-road.bash PROGRAM_FOLDER TOOLS WORK LINUX_BIN
# PROGRAM_FOLDER is tintora.exe as installed (with its DLLs and plugins), TOOLS the folder of the
# suite's Windows programs, WORK an empty folder for the runs, LINUX_BIN the Linux build's programs
# (for the reference output). Drives the real windows
# with xdotool, as a user would, and looks at the native ones with the probe program.
set -euo pipefail
installed=$1 tools=$2 work=$3 linux_bin=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/sample.bash"

fail() {
  echo "FAILED: $*" >&2
  import -window root "$work/failure.png" 2>/dev/null && echo "The screen at that moment: $work/failure.png" >&2
  exit 1
}
probe() { timeout 60 wine "$tools/tintora-window-probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
# click TITLE X Y: a left click at X, Y of the client area of the window with that title.
click() {
  local geometry x y
  geometry=$(probe wait "$1" 30) || fail "no window \"$1\""
  read -r x y _ <<<"$geometry"
  # The pointer settles before the press, so Wine has the window under it when the button goes down.
  xdotool mousemove $((x + $2)) $((y + $3))
  sleep 0.2
  xdotool click 1
}
# expect_in TEXT LINE: TEXT holds LINE as one of its lines.
expect_in() { grep -qxF -- "$2" <<<"$1" || fail "expected \"$2\" in: $(tr '\n' '|' <<<"$1")"; }
# program_folder NAME: a folder with the program and the host's sample exchange files.
program_folder() {
  local folder=$work/$1
  mkdir -p "$folder"
  cp -r "$installed/." "$folder/"
  sample_exchange "$folder"
  echo "$folder"
}
# start_host FOLDER [OPTION...]: the host's automation server, for one command, with the stand-in's
# options (--do-delay MS, --exit-in-do); its log in FOLDER/host.log, its process in $host.
start_host() {
  wine "$tools/tintora-host-com.exe" HUEPAINT.MBX --once "${@:2}" >"$1/host.log" 2>/dev/null &
  host=$!
  for _ in $(seq 100); do grep -q ready "$1/host.log" && return 0; sleep 0.2; done
  fail "the stand-in host did not start"
}
# start_program FOLDER [ERRLOG]: FOLDER's tintora.exe (its stderr into ERRLOG), its process in $program;
# returns once the editor is up, with the editor's x y w h in $geometry.
start_program() {
  wine "$1/tintora.exe" 2>"${2:-/dev/null}" &
  program=$!
  geometry=$(probe wait Palettina 60) || fail "the editor did not appear"
  sleep 1
}
# Editor geometry, in pixels of its client area (15 twips each): the buttons' centres and the first
# stop row's colour swatch.
ok_x=504 cancel_x=444 save_x=296 buttons_y=292
swatch_x=178 swatch_y=12
# The colour window's system dialog button.
change_x=20 change_y=68

echo "-- the Linux program's output for the sample data (reference)"
linux=$work/linux
mkdir -p "$linux"
cp "$linux_bin/tintora" "$linux/"
sample_exchange "$linux"
dbus-run-session -- bash -c '
  "$1/tintora-host" HUEPAINT.MBX --once >"$2/host.log" &
  for _ in $(seq 100); do grep -q ready "$2/host.log" && break; sleep 0.1; done
  QT_QPA_PLATFORM=xcb "$2/tintora" & program=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Palettina\$" | head -n1)
  [ -n "$window" ] || { kill "$program"; exit 1; }
  sleep 1
  xdotool mousemove --window "$window" "$3" "$4" click 1
  wait "$program"' _ "$linux_bin" "$linux" "$ok_x" "$buttons_y"
grep -q "Do HUEPAINT.MBX G0" "$linux/host.log" || fail "the Linux program did not reach its host"

echo "-- OK: lut.tmp written, G0 to the host; the save and the system colour dialogs on the way"
folder=$(program_folder ok)
start_host "$folder"
start_program "$folder"
read -r x y w h <<<"$geometry"
# The editor with its title bar.
import -window root -crop "$((w + 12))x$((h + 32))+$((x - 6))+$((y - 26))" +repage "$work/editor-under-wine.png"

click Palettina $save_x $buttons_y
seen=$(probe describe "Save your LUT" 20) || fail "no save dialog from cmdSave"
expect_in "$seen" "owner=Palettina"
expect_in "$seen" "item=Lut files (*.lut)"
expect_in "$seen" "item=All Files (*.*)"
probe cancel "Save your LUT" >/dev/null
probe gone "Save your LUT" 10 || fail "the save dialog stayed"

click Palettina $swatch_x $swatch_y
seen=$(probe describe "Color Pick" 20) || fail "no colour window from the first row's swatch"
expect_in "$seen" "owner=Palettina"
# As a taskbar click or Alt+Tab to the editor does: the colour window stays above it.
probe activate Palettina
sleep 0.5
probe wait "Color Pick" 5 >/dev/null || fail "the colour window was hidden when the editor was activated"
probe above "Color Pick" Palettina || fail "the editor came over its colour window"
click "Color Pick" $change_x $change_y
seen=$(probe describe Color 20) || fail "no system colour dialog from cmdChange"
expect_in "$seen" "owner=Color Pick"
probe cancel Color >/dev/null
probe gone Color 10 || fail "the system colour dialog stayed"
probe close "Color Pick" >/dev/null
probe gone "Color Pick" 10 || fail "the colour window stayed"
# The editor takes the keyboard and the mouse back once its colour window is gone.
probe activate Palettina >/dev/null
sleep 0.5

click Palettina $ok_x $buttons_y
probe gone Palettina 30 || fail "the editor stayed after OK"
wait "$program" || fail "tintora.exe ended with $? (0 expected)"
for _ in $(seq 50); do grep -q '^Do ' "$folder/host.log" && break; sleep 0.1; done
[ "$(tr -d '\r' <"$folder/host.log" | grep '^Do ')" = "Do HUEPAINT.MBX G0" ] || fail "the host got: $(cat "$folder/host.log")"
cmp "$folder/lut.tmp" "$linux/lut.tmp" || fail "lut.tmp differs from the Linux program's"

echo "-- Cancel: nothing written, nothing sent"
folder=$(program_folder cancel)
cp "$folder/lut.tmp" "$work/lut.tmp.sample"
start_host "$folder"
start_program "$folder"
click Palettina $cancel_x $buttons_y
probe gone Palettina 30 || fail "the editor stayed after Cancel"
wait "$program" || fail "tintora.exe ended with $? (0 expected)"
cmp "$folder/lut.tmp" "$work/lut.tmp.sample" || fail "Cancel changed lut.tmp"
! grep -q '^Do ' "$folder/host.log" || fail "Cancel sent the host: $(cat "$folder/host.log")"
# Out of the running object table before the next run.
kill "$host"
wait "$host" 2>/dev/null || true

echo "-- no automation server: \"Problem\"; plugins only from the program's plugins folder"
folder=$(program_folder noserver)
# Anyone who writes the exchange files could also put plugins of their own beside tintora.exe, or a
# qt.conf there that sends Qt to them: none of these copies may be loaded.
mkdir -p "$folder/elsewhere"
cp -r "$folder/plugins/platforms" "$folder/plugins/styles" "$folder/"
cp -r "$folder/plugins/platforms" "$folder/plugins/styles" "$folder/elsewhere/"
for name in qt.conf qt6.conf; do printf '[Paths]\r\nPrefix = .\r\nPlugins = elsewhere\r\n' >"$folder/$name"; done
WINEDEBUG=+loaddll start_program "$folder" "$work/noserver-dlls.log"
click Palettina $ok_x $buttons_y
click Problem 20 20
# Qt's message boxes copy their text with Ctrl+C.
xdotool key ctrl+c
sleep 0.5
message=$(probe clipboard)
grep -qxF "Unable to find MapInfo application running" <<<"$message" || fail "the message box said: $message"
probe close Problem >/dev/null
probe gone Palettina 30 || fail "the program stayed after the message"
# 2: the colours are written but the host could not be told.
wait "$program" && status=0 || status=$?
[ "$status" -eq 2 ] || fail "tintora.exe ended with $status"
cmp "$folder/lut.tmp" "$linux/lut.tmp" || fail "lut.tmp was not written before the notification"
grep -qiE 'noserver[\\]+plugins[\\]+platforms[\\]+qwindows\.dll' "$work/noserver-dlls.log" ||
  fail "the platform plugin was not loaded from the plugins folder"
! grep -iE 'elsewhere|noserver[\\]+(platforms|styles)[\\]' "$work/noserver-dlls.log" ||
  fail "plugins were loaded from beside tintora.exe or where the exchange folder's qt.conf says"
echo "-- saving from a folder named in Greek and Cyrillic; a failed save's message above the editor"
folder=$(program_folder "Χρώματα Цвета")
start_program "$folder"
# save_as NAME: the editor's save button, NAME typed into the dialog, and yes to creating it.
save_as() {
  click Palettina $save_x $buttons_y
  probe wait "Save your LUT" 20 >/dev/null || fail "no save dialog"
  sleep 0.5
  xdotool type "$1"
  xdotool key Return
  sleep 1
  # Yes to creating it where the dialog asks; a Return sent blindly would land on whatever comes
  # next (the failed save's message).
  if probe owned "Save your LUT" 2 >/dev/null; then xdotool key Return; fi
  probe gone "Save your LUT" 10 || fail "the save dialog stayed"
}
save_as mine
for _ in $(seq 50); do [ -f "$folder/myLuts/mine.lut" ] && break; sleep 0.1; done
[ -s "$folder/myLuts/mine.lut" ] || fail "nothing was saved into $folder/myLuts"
# myLuts becomes unwritable, even for root (Windows' read-only mark does not stop writes there).
chattr +i "$folder/myLuts" || fail "chattr +i is needed to make myLuts unwritable"
trap 'chattr -i "$folder/myLuts" 2>/dev/null || true' EXIT
save_as again
box=$(probe owned Palettina 20) || fail "no message owned by the editor after the failed save"
seen=$(probe describe "$box" 5) || fail "the message \"$box\" went away"
expect_in "$seen" "owner=Palettina"
probe above "$box" Palettina || fail "the message \"$box\" is behind the editor"
sleep 0.5
import -window root "$work/failed-save-message.png"
echo "The message after the failed save (\"$box\": $(grep '^text=' <<<"$seen" | tr '\n' ' ')): $work/failed-save-message.png"
probe close "$box" >/dev/null
chattr -i "$folder/myLuts"
click Palettina $cancel_x $buttons_y
probe gone Palettina 30 || fail "the editor stayed after Cancel"
wait "$program" || fail "tintora.exe ended with $? (0 expected)"

echo "-- a busy host (Do answered after 12 s): the editor repaints meanwhile, G0, exit 0"
folder=$(program_folder slowhost)
start_host "$folder" --do-delay 12000
start_program "$folder"
read -r x y w h <<<"$geometry"
click Palettina $ok_x $buttons_y
for _ in $(seq 100); do grep -q '^Do ' "$folder/host.log" && break; sleep 0.1; done
grep -q '^Do ' "$folder/host.log" || fail "the host got no command"
# A window laid over the editor and taken away while the call waits: the editor must draw itself
# again, or the magenta stays.
probe cover Palettina 1
sleep 0.5
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/busy-host-repainted.png"
magenta=$(convert "$work/busy-host-repainted.png" -alpha off -fuzz 10% -transparent '#ff00ff' -alpha extract -negate \
  -format '%[fx:mean]' info:)
awk -v m="$magenta" 'BEGIN { exit !(m < 0.01) }' || fail "the editor did not repaint while the host was busy ($magenta magenta)"
echo "The editor repainted while the host was busy: $work/busy-host-repainted.png"
# After 10 s the question about the silent host; the answer at 12 s takes it away by itself.
box=$(probe owned Palettina 15) || fail "no question after 10 s without an answer"
probe gone "$box" 10 || fail "the question stayed after the host answered"
probe gone Palettina 30 || fail "the editor stayed after the busy host answered"
wait "$program" || fail "tintora.exe ended with $? (0 expected)"
[ "$(tr -d '\r' <"$folder/host.log" | grep '^Do ')" = "Do HUEPAINT.MBX G0" ] || fail "the host got: $(cat "$folder/host.log")"
wait "$host" 2>/dev/null || true

echo "-- a silent host (Do never answered): the question owned by the editor, Alt+S stops, exit 2"
folder=$(program_folder silenthost)
start_host "$folder" --do-delay 60000
start_program "$folder"
click Palettina $ok_x $buttons_y
box=$(probe owned Palettina 30) || fail "no question owned by the editor about the silent host"
[ "$box" = Tintora ] || fail "the editor owns \"$box\", not the question"
probe above "$box" Palettina || fail "the question is behind the editor"
import -window root "$work/silent-host-question.png"
probe activate "$box"
xdotool key alt+s
probe gone Palettina 30 || fail "the editor stayed after Stop"
wait "$program" && status=0 || status=$?
[ "$status" -eq 2 ] || fail "tintora.exe ended with $status after Stop (2 expected)"
cmp "$folder/lut.tmp" "$linux/lut.tmp" || fail "lut.tmp was not kept as written"
kill "$host" 2>/dev/null || true
wait "$host" 2>/dev/null || true

echo "-- the host ends during Do: \"Problem\", exit 2"
folder=$(program_folder hostgone)
start_host "$folder" --exit-in-do
start_program "$folder"
click Palettina $ok_x $buttons_y
probe wait Problem 20 >/dev/null || fail "no message when the host ended during Do"
probe close Problem >/dev/null
wait "$program" && status=0 || status=$?
[ "$status" -eq 2 ] || fail "tintora.exe ended with $status (2 expected)"
wait "$host" 2>/dev/null || true

echo "Screenshot of the editor under Wine: $work/editor-under-wine.png"
