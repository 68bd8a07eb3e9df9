#!/bin/sh
# The Windows build's window under Wine against the native build's, side by side in one run: CPU
# of each program and of its Xvfb over the intro, through bench_sdl_window_cost --compare (sound
# into SDL's disk driver), and the CPU the Wine server took over the same run.
# Usage: bench/wine_window_cost.sh [NATIVE_BUILD [WINDOWS_BUILD [OPTION...]]], the options for both
# programs.
set -eu
cd "$(dirname "$0")/.."
native=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
shift $(($# < 2 ? $# : 2))
if [ ! -x "$native/bench/bench_sdl_window_cost" ]; then
  echo "wine_window_cost.sh: $native/bench/bench_sdl_window_cost is missing; make bench builds it" >&2
  exit 1
fi
wine_prefix=${KOPFLOS_WINE_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/windows/wine}
wine=$(command -v /usr/lib/wine/wine64 || command -v wine64 || command -v wine)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The compare starts a program by its path; Wine's loader keeps the process id it was given.
cat >"$work/kopflos-under-wine" <<WRAPPER
#!/bin/sh
exec env HOME="$HOME" WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
  "$wine" "$windows/kopflos.exe" "\$@"
WRAPPER
chmod +x "$work/kopflos-under-wine"
# Every Wine server's CPU seconds (user and system) so far, from /proc.
wine_server_seconds() {
  total=0
  for pid in $(pgrep -x 'wineserver(64)?' || true); do
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
    total=$((total + ticks))
  done
  awk "BEGIN { printf \"%.2f\", $total / $(getconf CLK_TCK) }"
}
# The Wine server is started before the measured run, so it is there to be read at both ends.
env WINEPREFIX="$wine_prefix" "${wine%64}server" -p60 >/dev/null 2>&1 || true
server_before=$(wine_server_seconds)
started=$(date +%s)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  "$native/bench/bench_sdl_window_cost" --compare "$native/kopflos" "$work/kopflos-under-wine" "$@"
server_after=$(wine_server_seconds)
echo "the Wine server over the whole run ($(($(date +%s) - started)) s, every Wine server of the" \
  "machine): $(awk "BEGIN { printf \"%.2f\", $server_after - $server_before }") CPU seconds"
