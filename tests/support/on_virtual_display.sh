#!/bin/sh
# Runs a command with DISPLAY on an Xvfb server of its own that ends with it: the Windows build's
# window tests run so under Wine, whose windows then open on that server.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "on_virtual_display.sh: Xvfb is missing; run: scripts/install-deps.sh --windows-test" >&2
  exit 1
fi
ready=$(mktemp)
# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
tries=0
while ! grep -q . "$ready" && kill -0 "$server" 2>/dev/null && [ "$tries" -lt 200 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
number=$(head -n 1 "$ready")
if [ -z "$number" ]; then
  echo "on_virtual_display.sh: Xvfb did not start" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
