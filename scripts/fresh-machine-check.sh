#!/bin/bash
# Proves README's two commands on a minimal Debian 12 (bookworm): unpacks a minbase
# root, puts a clean clone of this repository's HEAD in it, and inside a chroot runs
# the test command, then the run command on a virtual display until the window is
# mapped. Needs root. The root's tarball is cached outside the repository
# (BRENVIK_FRESH_CACHE, default /var/cache/brenvik-fresh); the project's packages are
# installed inside the root on every run, so a missing line in scripts/packages.txt
# always shows.
# Usage: fresh-machine-check.sh [--refresh]   (--refresh rebuilds the cached tarball)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BRENVIK_FRESH_CACHE:-/var/cache/brenvik-fresh}"
tarball="$cache/bookworm-minbase.tar"
window_timeout=300

say() { echo "fresh-machine-check: $*"; }
die() { echo "fresh-machine-check: FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "needs root (it builds and enters a chroot)"
# The test command runs inside the root and must never start this check again.
[ -z "${BRENVIK_FRESH_ROOT:-}" ] || die "already inside a fresh-machine root; not nesting"

if ! command -v mmdebstrap >/dev/null; then
    say "installing mmdebstrap"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

# apt's sources are the machine's own, so the repository names no package host.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sources+=("$f")
done
[ ${#sources[@]} -gt 0 ] || die "this machine has no apt sources to take"

# A cache that is not a readable tar file (a directory, a cut-off download) is missing.
cache_usable() { [ -f "$tarball" ] && [ -s "$tarball" ] && tar -tf "$tarball" >/dev/null 2>&1; }

mkdir -p "$cache"
if [ "${1:-}" = --refresh ] || ! cache_usable; then
    say "building the minimal root (cached in $tarball)"
    rm -rf --one-file-system "$tarball" "$tarball.part"
    mmdebstrap --quiet --format=tar --variant=minbase --include=ca-certificates,git bookworm \
        "$tarball.part" "${sources[@]}"
    mv "$tarball.part" "$tarball"
    cache_usable || die "the new root in $tarball is not a readable tar file"
fi

work="$(mktemp -d /var/tmp/brenvik-fresh.XXXXXX)"
root="$work/root"
log="$work/log"
mounted=()

# Ends every process living in the root, unmounts in reverse order and removes the
# root only when nothing is mounted in it any more.
cleanup() {
    local status=$?
    set +e
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    sleep 0.2
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
    done
    if grep -q " $root" /proc/mounts; then
        echo "fresh-machine-check: still mounted under $root; left in place" >&2
        status=1
    else
        rm -rf --one-file-system "$work"
    fi
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$root"
tar -C "$root" -xf "$tarball"
git clone --quiet --no-local "$repo" "$root/brenvik"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_in() { # type-or-bind source target
    if [ "$1" = bind ]; then mount --bind "$2" "$root$3"; else mount -t "$1" "$2" "$root$3"; fi
    mounted+=("$root$3")
}
mount_in bind /dev /dev
mount_in devpts devpts /dev/pts
mount_in proc proc /proc
mount_in sysfs sysfs /sys

in_root() {
    env -i HOME=/root LANG=C.UTF-8 TERM=dumb BRENVIK_FRESH_ROOT=1 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        chroot "$root" "$@"
}

fail_with_log() {
    echo "---- last lines of the log ($1) ----" >&2
    tail -n 80 "$log" >&2
    die "$1"
}

say "README's test command: bash scripts/test.sh"
start=$SECONDS
in_root bash -c 'cd /brenvik && bash scripts/test.sh' >"$log" 2>&1 ||
    fail_with_log "the test command failed on a fresh Debian 12"
say "test command passed in $((SECONDS - start)) s"

say "README's run command: bash scripts/run.sh, on a virtual display"
: >"$log"
display_file="$work/display"
# The chroot shares the host's X sockets, so the server picks a free display itself.
in_root Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >>"$log" 2>&1 &
start=$SECONDS
until grep -q '^[0-9]' "$display_file" 2>/dev/null; do
    ((SECONDS - start < 30)) || fail_with_log "the virtual display did not start"
    sleep 0.2
done
display=":$(head -n 1 "$display_file" | tr -cd 0-9)"
in_root bash -c "cd /brenvik && DISPLAY=$display bash scripts/run.sh" >>"$log" 2>&1 &
runner=$!
start=$SECONDS
until in_root env DISPLAY="$display" xdotool search --onlyvisible --name '^Brenvik$' >/dev/null 2>&1; do
    kill -0 "$runner" 2>/dev/null || fail_with_log "the run command ended without a window"
    ((SECONDS - start < window_timeout)) || fail_with_log "no window after $window_timeout s"
    sleep 0.5
done
say "run command mapped the window after $((SECONDS - start)) s"
say "passed"
