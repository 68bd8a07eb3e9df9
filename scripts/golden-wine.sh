#!/bin/sh
# Plays every golden run (tests/golden/NAME.script) with the Windows build under Wine and compares
# its outputs byte for byte: from the script's file as it is and with CRLF line ends, with the
# stored outputs; from standard input with CRLF line ends, with the native build's run from
# standard input with LF line ends (a wait counts otherwise from standard input, so the stored
# outputs are a file's). Usage: golden-wine.sh [NATIVE_BUILD] [WINDOWS_BUILD]
set -eu
cd "$(dirname "$0")/.."
native=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
compact=$native/tests/compact-transcript
if [ ! -x "$compact" ]; then
  echo "golden-wine.sh: $compact is missing; build the native tests first" >&2
  exit 1
fi
wine_prefix=${KOPFLOS_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/windows/wine}
wine=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
data_files=$(grep -v -e '^#' -e '^$' tools/make-assets/data-files.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# One run: NAME, the label, the build's program (a command), the script argument, the standard
# input, the options; its outputs in $work/LABEL.
play() {
  run=$work/$1-$2
  program=$3
  scriptArgument=$4
  input=$5
  shift 5
  mkdir -p "$run"
  for file in $data_files; do cp "$windows/$file" "$run/"; done
  status=0
  env -u BLASTER WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
    $program --headless --script "$scriptArgument" --data "$run" \
    --shots "$run/shots" --transcript "$run/transcript.txt" --audio "$run/audio" \
    --ports "$run/ports.txt" "$@" <"$input" 2>"$run/stderr.txt" || status=$?
  echo "$status" >"$run/status"
  "$compact" <"$run/transcript.txt" >"$run/transcript"
  cp "$run/ports.txt" "$run/ports"
  (cd "$run" && find shots audio -type f 2>/dev/null | LC_ALL=C sort |
    xargs -r sha256sum --) >"$run/sha256"
}
# Says how the run $1 compares with the outputs $2.NAME, and counts a difference.
compare() {
  verdict=same
  cmp -s "$work/$1/status" "$2.status" || verdict="status $(cat "$work/$1/status")"
  cmp -s "$work/$1/transcript" "$2.transcript" || verdict="$verdict, transcript differs"
  cmp -s "$work/$1/ports" "$2.ports" || verdict="$verdict, ports differ"
  cmp -s "$work/$1/sha256" "$2.sha256" || verdict="$verdict, files differ"
  echo "$1: $verdict ($(wc -l <"$work/$1/transcript") transcript lines," \
    "$(wc -l <"$work/$1/sha256") files)"
  [ "$verdict" = same ] || failures=$((failures + 1))
}
for script in tests/golden/*.script; do
  name=${script%.script}
  base=${name##*/}
  set --
  if [ -f "$name.args" ]; then
    while IFS= read -r option || [ -n "$option" ]; do
      if [ -n "$option" ]; then set -- "$@" "$option"; fi
    done <"$name.args"
  fi
  crlf=$work/$base.crlf.script
  sed 's/$/\r/' "$script" >"$crlf"
  play "$base" wine-file "$wine $windows/kopflos.exe" "$script" /dev/null "$@"
  compare "$base-wine-file" "$name"
  play "$base" wine-file-crlf "$wine $windows/kopflos.exe" "$crlf" /dev/null "$@"
  compare "$base-wine-file-crlf" "$name"
  play "$base" native-stdin "$native/kopflos" - "$script" "$@"
  play "$base" wine-stdin-crlf "$wine $windows/kopflos.exe" - "$crlf" "$@"
  for output in status transcript ports sha256; do
    cp "$work/$base-native-stdin/$output" "$work/$base-native-stdin.$output"
  done
  compare "$base-wine-stdin-crlf" "$work/$base-native-stdin"
done
[ "$failures" -eq 0 ]
