#!/bin/sh
# Makes the README's screenshots with the headless runner from docs/screenshots.script.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
rm -rf docs/screenshots
"$build/kopflos" --headless --data "$build" --script docs/screenshots.script --shots docs/screenshots
ls docs/screenshots
