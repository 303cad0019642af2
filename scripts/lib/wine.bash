# Sourced by the suites that run Windows programs under Wine: a private prefix, set up once.
#   wine_use_prefix DIR   exports WINEPREFIX=DIR and the settings every run shares
#   wine_prepare          creates the prefix when missing, starts the RPC service (the running
#                         object table lives there), maps the ProgID MapInfo.Application to the
#                         class of the tests' stand-in host, opens windows in a virtual desktop and
#                         gives the programs a dialog font that Qt can draw
#   wine_stop             ends the prefix's Wine server and waits for it

# The stand-in host objects of the tests register themselves under this class.
wine_standin_class='{6A1D2C3E-4B5F-4E60-9A7B-8C9DA0B1C2D3}'

wine_use_prefix() {
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko: nothing here needs them, and their installers would ask on a display.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

wine_stop() {
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null || true
}

wine_prepare() (
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 240 wineboot -i >/dev/null 2>&1
    # The new prefix is still being set up (its service database locked) until the server ends.
    timeout 120 wineserver -w
  fi
  for attempt in 1 2 3 4 5; do
    status=$(timeout 60 wine net start rpcss 2>&1 || true)
    if grep -qiE "already running|started" <<<"$status"; then break; fi
    [ "$attempt" -lt 5 ] || { echo "The RPC service of Wine did not start." >&2; exit 1; }
    sleep 2
  done
  timeout 60 wine reg add 'HKCR\MapInfo.Application\CLSID' /ve /d "$wine_standin_class" /f >/dev/null
  # Windows open in a virtual desktop of a fixed size at the top left of the X screen: no window
  # manager to wait for, the same screen everywhere, and screen coordinates the same in Windows
  # and in X.
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null
  # Qt takes its default font from the system's message font, Wine's own Tahoma, whose glyphs Qt
  # draws as the wrong ones; with Liberation Sans it loses the capital I. DejaVu Sans at 11 pixels
  # draws every caption: a LOGFONTW of that height, normal weight, that face name.
  local face="DejaVu Sans" hex
  hex=$(printf 'f5ffffff''0000000000000000''00000000''90010000''0000000000000000')
  hex+=$(printf '%s' "$face" | iconv -f ascii -t utf-16le | od -An -v -tx1 | tr -d ' \n')
  hex+=$(printf '0%.0s' $(seq $((128 - 4 * ${#face}))))
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v MessageFont /t REG_BINARY /d "$hex" /f >/dev/null
  # The faces the colour window names, by fonts with their metrics.
  local substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  timeout 60 wine reg add "$substitutes" /v Arial /d "Liberation Sans" /f >/dev/null
  timeout 60 wine reg add "$substitutes" /v "Courier New" /d "Liberation Mono" /f >/dev/null
)
