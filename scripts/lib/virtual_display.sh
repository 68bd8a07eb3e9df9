# Sourced by the scripts that take pictures of the window: starts an Xvfb of SIZE (WIDTHxHEIGHT)
# on a display number it picks itself, exports DISPLAY, and on exit ends it and the program whose
# process id is in $game, and removes the folder $work.
#   start_virtual_display SIZE
start_virtual_display() {
  exec 3> >(cat > "$work/display")
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 2> "$work/xvfb.log" &
  xvfb=$!
  game=
  trap 'kill $game $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
}
