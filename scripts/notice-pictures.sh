#!/bin/bash
# Makes docs/pictures/notice-LANGUAGE-WHAT.png: the window's picture with its notice over it, as
# the player sees it, in German (LANG=de_DE.UTF-8) and in English (LANG=C): the hint to Tab in
# the intro, a volume step (Alt+minus) and the pause. Each is taken once the window's title says
# the notice, from the screen as the X server holds it (F12's shots never hold a notice).
#   scripts/notice-pictures.sh [KOPFLOS] [OUT]
# Needs Xvfb, xdotool, xwd (x11-apps) and xwdtopnm, pnmcut and pnmtopng (netpbm): scripts/install-deps.sh --bench.
set -eu
binary=$(realpath "${1:-build/kopflos}")
out=${2:-docs/pictures}
work=$(mktemp -d)
. "$(dirname "$0")/lib/virtual_display.sh"
start_virtual_display 800x600
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
mkdir -p "$out"

# Waits until the window's title is `$1`, for at most ten seconds.
wait_for_title() {
  for _ in $(seq 200); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  echo "notice-pictures: the title never said '$1' (it says '$(xdotool getwindowname "$window")')" >&2
  exit 1
}

# Writes the window's picture to `$1`, a moment after the notice was drawn: cut from the whole
# screen, as xwdtopnm takes the window's own 32-bit visual for one without blue.
take() {
  sleep 0.2
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xwd -root -silent | xwdtopnm 2> /dev/null | pnmcut -left "$X" -top "$Y" -width "$WIDTH" \
    -height "$HEIGHT" | pnmtopng > "$1"
  echo "made $1"
}

for language in de en; do
  case $language in
    de) locale=de_DE.UTF-8 hint="Tab halten: schneller Vorlauf" volume="Lautstärke 90 %" paused="Pause" ;;
    en) locale=C hint="Hold Tab: fast forward" volume="Volume 90 %" paused="Paused" ;;
  esac
  home=$work/home-$language
  mkdir -p "$home/.config/kopflos"
  printf '[window]\nsize = 640x480\n' > "$home/.config/kopflos/settings.ini"
  HOME=$home XDG_CONFIG_HOME=$home/.config LANG=$locale LC_ALL= LC_MESSAGES= \
    "$binary" 2> "$work/kopflos-$language.log" &
  game=$!
  window=$(xdotool search --sync --pid "$game" --name '^Kopflos')
  wait_for_title "Kopflos - $hint"
  # The intro's first picture under the hint.
  sleep 1.5
  take "$out/notice-$language-hint.png"
  xdotool key --window "$window" alt+minus
  wait_for_title "Kopflos - $volume"
  take "$out/notice-$language-volume.png"
  xdotool key --window "$window" Pause
  wait_for_title "Kopflos - $paused"
  take "$out/notice-$language-pause.png"
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=
done
