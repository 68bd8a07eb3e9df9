# Sourced by the scripts that run the window on a virtual X server (sh or bash).
#   open_virtual_display SIZE [NUMBER]
# starts an Xvfb of SIZE (WIDTHxHEIGHT) on display NUMBER, or on a free one it picks itself when
# NUMBER is empty, waits until it answers a client, exports DISPLAY and sets $xvfb to its process
# id; its messages go to $work/xvfb.log. It fails, saying why, when the server does not come up.
#   start_virtual_display SIZE
# does the same on a free display, and on exit ends the server and the program whose process id
# is in $game, and removes the folder $work.
open_virtual_display() {
  rm -f "$work/display"
  mkfifo "$work/display"
  # Xvfb writes the number it took on descriptor 3 once it takes connections; the read below
  # blocks until then, or gets nothing when Xvfb ends first.
  if [ -n "${2:-}" ]; then
    Xvfb ":$2" -screen 0 "$1x24" -nolisten tcp -noreset 2>"$work/xvfb.log" &
    xvfb=$!
    echo "$2" >"$work/display" &
  else
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" \
      2>"$work/xvfb.log" &
    xvfb=$!
  fi
  vd_number=
  read -r vd_number <"$work/display" || true
  if [ -z "$vd_number" ]; then
    echo "virtual display: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$vd_number"
  # Under load a server that has said its number may still refuse the first connections; it is
  # ready once a client has had an answer. -noreset keeps it from resetting as that client leaves.
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
      echo "virtual display: Xvfb ended: $(cat "$work/xvfb.log")" >&2
      return 1
    fi
  done
}

start_virtual_display() {
  game=
  trap 'kill $game $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  open_virtual_display "$1"
}
