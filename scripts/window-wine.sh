#!/bin/bash
# A window session of the Windows build under Wine on a virtual display: keys sent by xdotool
# through the intro, the title, a game and the results, the program ended at its question with
# n; then its recording replayed by the native build headless, whose transcript must be the
# window's. Each key waits for the window's transcript (written out at each wait for a key) to
# show that the program got where that key is read, never for a moment on the clock.
# Usage: window-wine.sh [NATIVE_BUILD] [WINDOWS_BUILD] [DISPLAY_NUMBER]; without a number the
# virtual display takes a free one.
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
# How long a step may take before the session counts as stuck: a failure's bound, not a pace.
step_bound_s=180
# Fails the session, saying which step never came, with the ends of the transcript and stderr.
stuck() {
  echo "window-wine.sh: $1 did not come within ${step_bound_s} s" >&2
  [ -f "$work/window-transcript.txt" ] &&
    "$native/tests/compact-transcript" <"$work/window-transcript.txt" | tail -n 5 >&2
  tail -n 20 "$work/stderr.txt" >&2
  kill "$game" 2>/dev/null || true
  exit 1
}
# Whether the window's transcript, compacted as the golden runs store it, holds TEXT.
transcript_shows() {
  [ -f "$work/window-transcript.txt" ] &&
    "$native/tests/compact-transcript" <"$work/window-transcript.txt" | grep -qF -- "$1"
}
# Runs the check CHECK ... until it holds; false when the bound passed first or the game ended.
poll_until() {
  local give_up=$(($(date +%s) + step_bound_s))
  until "$@"; do
    [ "$(date +%s)" -lt "$give_up" ] && kill -0 "$game" 2>/dev/null || return 1
    sleep 0.1
  done
}
# Waits until the transcript shows TEXT, or fails.
wait_for_transcript() {
  poll_until transcript_shows "$1" || stuck "the transcript's '$1'"
}
# A key down and up at once, as a tap.
tap() {
  xdotool key "$1"
}
# Holds KEY down, with the typematic repeats a held key gives, until the transcript shows TEXT
# (the chooser and the question read one key per test, so a tap may meet the wrong one).
hold_until_transcript() {
  xdotool keydown "$1"
  local shown=0
  poll_until transcript_shows "$2" || shown=$?
  xdotool keyup "$1"
  [ "$shown" -eq 0 ] || stuck "the transcript's '$2' while $1 was held"
}
# Whether the game has ended.
game_ended() { ! kill -0 "$game" 2>/dev/null; }
# Whether a window named Kopflos is up; its id in $window.
window_found() {
  window=$(xdotool search --name '^Kopflos' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ]
}
window=""
if ! poll_until window_found; then
  echo "window-wine.sh: no window came" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
echo "window after $(( ($(date +%s%N) - started) / 1000000 )) ms"
# The window read by name may be one Wine shows before the game's own: the game's is up once
# the intro is in the transcript.
wait_for_transcript ': Die Hölle ist gleich nebenan'
window_found || stuck "the game's window"
xdotool windowfocus "$window" 2>/dev/null || true
# Two keys in the intro, and the chooser's 1 held from there until the play screen is up (the
# intro and the title song read no keys: the keyboard's buffer holds them and the 1's repeats
# for the chooser, whose tests the first two miss).
tap space
tap a
hold_until_transcript 1 ': Der kleine Kill-Computer rät:'
# Each pass of the play loop empties the keyboard before it waits for a key, and a shot holds
# the pass for its sound: the moves come first, and Esc is held until the results are up.
for key in Left Up Right Down space; do tap "$key"; done
hold_until_transcript Escape ': [Taste drücken]'
tap x
wait_for_transcript ': Nochmal spielen (j/n)?'
# Each of the question's tests reads a key of its own: n is held until its repeats reach the n
# test and the game ends.
xdotool keydown n
poll_until game_ended || true
xdotool keyup n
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
