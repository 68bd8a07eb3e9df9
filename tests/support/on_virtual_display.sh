#!/bin/sh
# Runs a command with DISPLAY on an Xvfb server of its own that ends with it: the Windows build's
# window tests run so under Wine, whose windows then open on that server.
set -u
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "on_virtual_display.sh: $tool is missing; run: scripts/install-deps.sh --windows-test" >&2
    exit 1
  fi
done
work=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../../scripts/lib/virtual_display.sh"
open_virtual_display 1280x1024 || exit 1
status=0
"$@" || status=$?
exit "$status"
