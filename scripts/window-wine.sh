#!/bin/bash
# A window session of the Windows build under Wine on a virtual display: keys sent by xdotool
# through the intro, the title, a game and the results, the program ended at its question with
# n; then its recording replayed by the native build headless, whose transcript must be the
# window's. Usage: window-wine.sh [NATIVE_BUILD] [WINDOWS_BUILD] [DISPLAY_NUMBER]; without a
# number the virtual display takes a free one.
set -eu
cd "$(dirname "$0")/.."
native=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
display_number=${3:-}
wine_prefix=${KOPFLOS_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/windows/wine}
wine=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
for file in $(grep -v -e '^#' -e '^$' tools/make-assets/data-files.txt); do
  cp "$windows/$file" "$work/"
done
# Wine's desktop belongs to the display of the prefix's first program: another run's programs
# must end before this one can open a window on its own display.
WINEPREFIX="$wine_prefix" timeout 300 wineserver -w || true
. scripts/lib/virtual_display.sh
open_virtual_display 1280x1024 "$display_number"
windows_path() { echo "Z:${1//\//\\}"; }
started=$(date +%s%N)
env SDL_AUDIODRIVER=dummy WINEPREFIX="$wine_prefix" WINEDEBUG=-all \
  WINEDLLOVERRIDES=mscoree,mshtml= "$wine" "$windows/kopflos.exe" \
  --data "$(windows_path "$work")" --record "$(windows_path "$work/recording.txt")" \
  --transcript "$(windows_path "$work/window-transcript.txt")" --clock 23:59:50 \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
game=$!
# Sleeps until MS milliseconds after the start.
at() {
  local now
  now=$(( ($(date +%s%N) - started) / 1000000 ))
  [ "$1" -gt "$now" ] && sleep "$(awk "BEGIN { print ($1 - $now) / 1000 }")"
  return 0
}
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Kopflos' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "window-wine.sh: no window came" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
echo "window after $(( ($(date +%s%N) - started) / 1000000 )) ms"
xdotool windowfocus "$window" 2>/dev/null || true
# MS KEY HOLD_MS: a key down at MS after the start, up HOLD_MS later.
stroke() {
  at "$1"
  xdotool keydown "$2"
  at $(($1 + $3))
  xdotool keyup "$2"
}
stroke 4000 space 10
stroke 4500 a 10
stroke 27500 1 600
stroke 36000 Left 10
stroke 36300 space 10
stroke 38000 Up 10
stroke 38300 Right 10
stroke 38600 Down 10
stroke 39000 Escape 10
stroke 41000 x 600
stroke 42000 y 600
# Each of the question's tests reads a key of its own: n is held until its repeats reach the n
# test wherever the reads have come to.
stroke 43000 n 1500
# Waits up to SECONDS for the game to end; whether it did.
ended_within() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$game" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
status=0
if ! ended_within 10; then
  # Under Wine a window destroyed from X gets no WM_CLOSE; taskkill posts one to the window.
  echo "window-wine.sh: the game did not end at n; closing its window" >&2
  env WINEPREFIX="$wine_prefix" WINEDEBUG=-all "$wine" taskkill /im kopflos.exe >/dev/null 2>&1 || true
  if ! ended_within 10; then
    echo "window-wine.sh: the game did not end when its window was closed" >&2
    kill "$game" 2>/dev/null || true
  fi
fi
wait "$game" || status=$?
echo "window session under Wine: status $status"
cat "$work/stderr.txt"
echo "recording: $(wc -c <"$work/recording.txt") bytes, $(wc -l <"$work/recording.txt") lines"
mkdir "$work/replay"
for file in $(grep -v -e '^#' -e '^$' tools/make-assets/data-files.txt); do
  cp "$native/$file" "$work/replay/"
done
replay_status=0
"$native/kopflos" --headless --script "$work/recording.txt" --data "$work/replay" \
  --transcript "$work/replay-transcript.txt" 2>"$work/replay-stderr.txt" || replay_status=$?
echo "native replay: status $replay_status: $(tr '\n' ' ' <"$work/replay-stderr.txt")"
if cmp "$work/window-transcript.txt" "$work/replay-transcript.txt"; then
  echo "transcripts: the same, $(wc -l <"$work/window-transcript.txt") lines"
else
  diff "$work/window-transcript.txt" "$work/replay-transcript.txt" | head -n 10
  exit 1
fi
grep -q ': Nochmal spielen' "$work/window-transcript.txt" && echo "the session reached the results"
[ "$status" -eq 0 ]
