#!/bin/sh
# Writes the expected outputs of every golden run (tests/golden/NAME.script) anew from the build.
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
compact=$build/tests/compact-transcript
if [ ! -x "$compact" ]; then
  echo "golden.sh: $compact is missing; build with -DKOPFLOS_TESTS=ON (make build)" >&2
  exit 1
fi
# The game's data files, from their list; its comment lines left out.
data_files=$(grep -v -e '^#' -e '^$' tools/make-assets/data-files.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in tests/golden/*.script; do
  name=${script%.script}
  run=$work/${name##*/}
  mkdir "$run"
  for file in $data_files; do
    cp "$build/$file" "$run/"
  done
  # NAME.args holds extra options, one a line.
  set --
  if [ -f "$name.args" ]; then
    while IFS= read -r option || [ -n "$option" ]; do
      if [ -n "$option" ]; then set -- "$@" "$option"; fi
    done <"$name.args"
  fi
  # BLASTER is left out so that the machine's own setting for its card applies, as in the test.
  status=0
  env -u BLASTER "$build/kopflos" --headless --script "$script" --data "$run" \
    --shots "$run/shots" --transcript "$run/transcript.txt" --audio "$run/audio" \
    --ports "$run/ports.txt" "$@" 2>"$run/stderr.txt" || status=$?
  echo "$status" >"$name.status"
  # The transcript in its compact form, by the code the test compacts its run's with.
  "$compact" <"$run/transcript.txt" >"$name.transcript"
  cp "$run/ports.txt" "$name.ports"
  # Every picture and sound by its name in the run, sorted bytewise, as the test lists them.
  (cd "$run" && find shots audio -type f 2>/dev/null | LC_ALL=C sort |
    xargs -r sha256sum --) >"$name.sha256"
  echo "${name##*/}: status $status, $(wc -l <"$name.transcript") transcript lines," \
    "$(wc -l <"$name.ports") port trace lines, $(wc -l <"$name.sha256") files hashed"
done
