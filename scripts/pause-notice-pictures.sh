#!/bin/bash
# Makes docs/pictures/pause-notice-root.png and pause-notice-shot.png: kopflos in fullscreen on
# its own Xvfb, Pause at 20 s (the title), then the whole screen as the X server holds it and the
# program's own F12 shot of the same paused moment.
#   scripts/pause-notice-pictures.sh [KOPFLOS] [OUT]
# Needs Xvfb, xdotool, xwd (x11-apps) and xwdtopnm and pnmtopng (netpbm): scripts/install-deps.sh --bench.
set -eu
binary=${1:-build/kopflos}
out=${2:-docs/pictures}
work=$(mktemp -d)
. "$(dirname "$0")/lib/virtual_display.sh"
start_virtual_display 1280x960
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
# The window's notice in English, as docs/window.md shows it.
export LANG=C LC_ALL= LC_MESSAGES=
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
mkdir -p "$HOME" "$out"
"$binary" --fullscreen 2> "$work/kopflos.log" &
game=$!
sleep 20
xdotool key Pause
sleep 0.5
xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out/pause-notice-root.png"
xdotool key F12
sleep 0.5
cp "$(find "$HOME" -name 'kopflos-*.png' | head -n1)" "$out/pause-notice-shot.png"
echo "made $out/pause-notice-root.png and $out/pause-notice-shot.png"
