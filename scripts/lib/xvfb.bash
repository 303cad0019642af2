# Sourced by the bench scripts that drive the real program on a display.
#   start_xvfb FOLDER   a virtual display of our own, on a number the server picks (its number in
#                       FOLDER/display), so that runs beside other X servers do not clash; it does not
#                       reset between two runs of the program. Sets $xvfb to its process and exports
#                       DISPLAY and QT_QPA_PLATFORM=xcb.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$1/display")" QT_QPA_PLATFORM=xcb
}
