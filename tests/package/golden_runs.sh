#!/bin/sh
# Plays every golden run (tests/golden/NAME.script) with the package's own executable and data
# files, its script once from the file and once from standard input. From the file a run gives
# the stored status, transcript, port trace and screens and sounds; from standard input, where a
# wait counts from the next input wait, it gives the same as REFERENCE (an executable of this
# machine) given the same input. A package for another processor runs under qemu for it.
# Usage: golden_runs.sh kopflos_VERSION_ARCH.deb [REFERENCE]
set -eu
deb=$1
reference=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
golden=$here/../golden
# shellcheck source=tests/package/check_support.sh
. "$here/check_support.sh"

dpkg-deb -x "$deb" "$work/tree"
arch=$(dpkg-deb -f "$deb" Architecture)
emulator=$(package_runner "$deb")

# The stored transcripts are in their compact form, made by the code the golden test uses.
c++ -std=c++20 -O1 -I "$here/.." -o "$work/compact-transcript" \
  "$here/../support/compact_transcript_tool.cpp"

# Plays SESSION with its script from the file or stdin by the command RUNNER (words split at
# blanks: an emulator, then the executable), and writes its outcome into OUT as the stored files
# are named.
play() {
  session=$1 how=$2 out=$3 runner=$4
  set --
  run=$out.run
  mkdir -p "$run" "$out"
  for file in $data_files; do cp "$work/tree/usr/share/kopflos/$file" "$run/"; done
  script=$golden/$session.script
  source=$script
  if [ "$how" = stdin ]; then
    source=-
    # A recording's clock is read too late from standard input: it is given as an option.
    clock=$(sed -n 's/^recording:[0-9]* clock:\([0-9:.]*\).*/\1/p' "$script" | head -n 1)
    [ -z "$clock" ] || set -- "$@" --clock "$clock"
  fi
  if [ -f "$golden/$session.args" ]; then
    while IFS= read -r option || [ -n "$option" ]; do
      if [ -n "$option" ]; then set -- "$@" "$option"; fi
    done <"$golden/$session.args"
  fi
  status=0
  # BLASTER is left out so that the machine's own setting for its card applies, as in the test.
  # shellcheck disable=SC2086
  env -u BLASTER $runner --headless --script "$source" --data "$run" --shots "$run/shots" \
    --transcript "$run/transcript.txt" --audio "$run/audio" --ports "$run/ports.txt" "$@" \
    <"$script" 2>"$out.stderr" || status=$?
  echo "$status" >"$out/status"
  "$work/compact-transcript" <"$run/transcript.txt" >"$out/transcript"
  cp "$run/ports.txt" "$out/ports"
  (cd "$run" && find shots audio -type f 2>/dev/null | LC_ALL=C sort | xargs -r sha256sum --) \
    >"$out/sha256"
}

# Says which parts of outcome GOT differ from outcome WANT, as SAID.
compare() {
  want=$1 got=$2 said=$3
  differs=""
  for part in status transcript ports sha256; do
    cmp -s "$want/$part" "$got/$part" || differs="$differs $part"
  done
  if [ -n "$differs" ]; then
    fail "$said differs in:$differs (status $(cat "$got/status"), $(head -c 200 "$got.stderr"))"
  else
    echo "$said: the same bytes (status $(cat "$got/status"), $(wc -l <"$got/sha256") files)"
  fi
}

packaged="$emulator $work/tree/usr/games/kopflos"
for script in "$golden"/*.script; do
  session=${script##*/}
  session=${session%.script}
  mkdir -p "$work/stored/$session"
  for part in status transcript ports sha256; do
    cp "$golden/$session.$part" "$work/stored/$session/$part"
  done
  play "$session" file "$work/file/$session" "$packaged"
  compare "$work/stored/$session" "$work/file/$session" "$session from its file, as stored"
  if [ -n "$reference" ]; then
    play "$session" stdin "$work/stdin/$session" "$packaged"
    play "$session" stdin "$work/reference/$session" "$reference"
    compare "$work/reference/$session" "$work/stdin/$session" \
      "$session from standard input, as ${reference##*/} plays it"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "the $arch package plays every golden run to the same bytes${emulator:+ under ${emulator##*/}}"
