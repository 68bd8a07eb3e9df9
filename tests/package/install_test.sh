#!/bin/bash
# Installs the package into a brand-new Debian 12 root with apt, as a player would, plays a
# session from the player's home, plays with the installed data damaged, then removes the package
# and checks that nothing of it is left.
# Usage (as root): install_test.sh kopflos_VERSION_ARCH.deb
# The base system is made once with debootstrap (about a minute) and copied afresh for each run.
set -euo pipefail
trap 'echo "install_test.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
golden=$here/../golden
if [[ $(id -u) -ne 0 ]]; then
  echo "install_test.sh: needs root, to make a Debian root and chroot into it" >&2
  exit 1
fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/debian-12
base=$cache/base
if [[ ! -x $base/bin/bash ]]; then
  command -v debootstrap >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
  # This machine's own Debian mirror, from either form of apt's sources.
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs: *//p' | head -n1 || true)
  [[ -n $mirror ]] || mirror=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [[ -n $mirror ]] || mirror=http://deb.debian.org/debian
  # Under the lock beside the base system, which another run at the same moment waits for; it
  # looks again once it holds it, as that run may have made the base meanwhile.
  . "$here/../../scripts/lib/cache_lock.sh"
  with_cache_lock "$base" bash -c '
    set -euo pipefail
    base=$1 mirror=$2 log=$3
    [[ -x $base/bin/bash ]] && exit 0
    # Made under another name, so that a base in the cache is always a whole one.
    rm -rf --one-file-system "$base" "$base.partial"
    echo "making a Debian 12 base system in $base"
    debootstrap --variant=minbase bookworm "$base.partial" "$mirror" >"$log" 2>&1 ||
      { tail -n 5 "$log"; exit 1; }
    mv "$base.partial" "$base"' bash "$base" "$mirror" "$cache/debootstrap.log"
fi

work=$(mktemp -d /tmp/kopflos-install-test.XXXXXX)
root=$work/root
cleanup() {
  umount "$root/proc" "$root/dev" 2>/dev/null || true
  # Never into a mount that is still there.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
cp -a "$base" "$root"
mount --bind /dev "$root/dev"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
  HOME=/root DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 /bin/bash -euo pipefail -c "$1"; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

in_root "apt-get update -q >/dev/null && useradd --create-home player"
# Every path of the root before the package, to compare with what is left after its removal.
list_paths() { in_root "find / -xdev \\( -path /proc -o -path /dev -o -path /tmp -o -path /run \\) -prune -o -print" |
  grep -v -E '^/var/(lib/apt|lib/dpkg|cache|log)/' | LC_ALL=C sort; }
list_paths >"$work/before.txt"

cp "$deb" "$root/tmp/"
echo "installing ${deb##*/} with apt-get"
in_root "cd /tmp && apt-get install -y -q ./kopflos_*.deb >/tmp/apt-install.log 2>&1" ||
  { tail -n 20 "$root/tmp/apt-install.log"; exit 1; }

# Nothing the game does may write into /usr, not even as root.
check_no_writes() {
  local written
  written=$(cd "$root" && find usr -newer tmp/mark)
  [[ -z $written ]] || fail "$1 wrote into /usr: $written"
}

# The golden session, played by an ordinary user in a folder of theirs, as the build plays it.
session=/home/player/session
mkdir "$root$session"
cp "$golden/two-games.script" "$root$session/"
chown -R --reference="$root/home/player" "$root$session"
touch "$root/tmp/mark"
status=0
in_root "cd $session && runuser -u player -- kopflos --headless --script two-games.script \
  --shots shots --transcript transcript.txt --audio audio --ports ports.txt 2>stderr.txt" ||
  status=$?
[[ $status -eq $(cat "$golden/two-games.status") ]] ||
  fail "the session ended with status $status, not $(cat "$golden/two-games.status")"
# The golden runs store the transcript in its compact form: the same code that makes it, built
# here, so the check needs no build folder.
c++ -std=c++20 -O1 -I "$here/.." -o "$work/compact-transcript" \
  "$here/../support/compact_transcript_tool.cpp" ||
  fail "cannot build the transcript's compacter"
"$work/compact-transcript" <"$root$session/transcript.txt" >"$work/transcript.compact"
diff -u "$golden/two-games.transcript" "$work/transcript.compact" ||
  fail "the session's transcript differs"
diff -u "$golden/two-games.ports" "$root$session/ports.txt" >/dev/null ||
  fail "the session's port accesses differ"
(cd "$root$session" && find shots audio -type f | LC_ALL=C sort | xargs -r sha256sum --) \
  >"$work/captures.sha256"
diff -u "$golden/two-games.sha256" "$work/captures.sha256" >/dev/null ||
  fail "the session's screens or sounds differ"
check_no_writes "the session"

# Damaged data, played by root: the installed folder gives the same end as a folder of the
# player's with the same damage (the program's own message and status), and gains nothing.
in_root "cp -a /usr/share/kopflos /root/pristine"
damages=("rm /usr/share/kopflos/schuss.wav"
  "head -c 40 /root/pristine/Song.wav >/usr/share/kopflos/Song.wav")
for damage in "${damages[@]}"; do
  in_root "$damage && cp -a /usr/share/kopflos /root/own && mkdir /root/a /root/b"
  touch "$root/tmp/mark"
  for run in "a:" "b:--data /root/own"; do
    in_root "cd /root/${run%%:*} && s=0 && kopflos --headless --script $session/two-games.script \
      ${run#*:} --transcript t.txt >out.txt 2>&1 || s=\$? && echo \$s >status"
  done
  for file in status t.txt out.txt; do
    cmp -s "$root/root/a/$file" "$root/root/b/$file" ||
      fail "after '$damage' the installed data and a copy of it differ in $file"
  done
  check_no_writes "the game after '$damage'"
  echo "after '$damage': status $(cat "$root/root/a/status"), $(tail -n 1 "$root/root/a/out.txt")"
  in_root "cp -a /root/pristine/. /usr/share/kopflos/ && rm -rf /root/a /root/b /root/own"
done

echo "removing the package"
in_root "rm -rf /root/pristine $session && apt-get purge -y -q --autoremove kopflos >/tmp/apt-remove.log 2>&1" ||
  { tail -n 20 "$root/tmp/apt-remove.log"; exit 1; }
in_root "! dpkg-query -W kopflos 2>/dev/null" || fail "dpkg still knows kopflos"
list_paths >"$work/after.txt"
left=$(LC_ALL=C comm -13 "$work/before.txt" "$work/after.txt")
[[ -z $left ]] || fail "left after the removal: $left"

[[ $failures -eq 0 ]] || exit 1
echo "the package installs, plays and removes cleanly"
