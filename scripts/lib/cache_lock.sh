# Sourced by the scripts that write a cache under ~/.cache/kopflos (the emscripten cache, the
# Windows libraries, the Wine prefix, the Debian root): two runs at once, in two worktrees or two
# terminals, would write one cache together. Each writer holds a lock on the file PATH.lock beside
# the cache while it writes; a run that finds it held says so, waits, and says how long it waited.
#   with_cache_lock PATH COMMAND [ARGUMENT...]
# runs COMMAND under the lock and returns its status. The lock belongs to flock's own process and
# the command runs with the lock's descriptor closed, so a server it leaves behind (wineserver)
# holds no lock. A command that checks whether the cache is whole checks again under the lock.
with_cache_lock() {
  cache_lock_path=$1
  shift
  mkdir -p "$(dirname "$cache_lock_path")"
  cache_lock_status=0
  # 75 (EX_TEMPFAIL) says only that another run holds the lock.
  flock -n -E 75 -o "$cache_lock_path.lock" "$@" || cache_lock_status=$?
  [ "$cache_lock_status" -eq 75 ] || return "$cache_lock_status"
  echo "kopflos: another run is writing $cache_lock_path; waiting for its lock" >&2
  KOPFLOS_LOCK_ASKED=$(date +%s.%N) KOPFLOS_LOCK_PATH=$cache_lock_path \
    flock -o "$cache_lock_path.lock" sh -c '
      awk -v asked="$KOPFLOS_LOCK_ASKED" -v now="$(date +%s.%N)" -v path="$KOPFLOS_LOCK_PATH" \
        "BEGIN { printf \"kopflos: waited %.1f s for the lock on %s\\n\", now - asked, path }" >&2
      unset KOPFLOS_LOCK_ASKED KOPFLOS_LOCK_PATH
      exec "$@"' sh "$@"
}
