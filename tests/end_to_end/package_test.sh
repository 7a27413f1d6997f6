#!/bin/bash
# Builds the Debian package from a build folder, checks its contents, installs it
# on this machine, starts the installed program, then removes it and checks that
# none of its files stay. Needs root and an X display. Where Brenvik is already
# installed (as a package or by hand), installing and removing would take the user's
# own copy away: the package is then checked but not installed, and the test says so.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
fail() { echo "package_test: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "package_test: needs root, skipped"; exit 77; }

for entry in brenvik.desktop brenvik-match.desktop; do
    desktop-file-validate "$source/desktop/$entry" || fail "desktop entry $entry is not valid"
done
appstreamcli validate --no-net "$source/desktop/io.github.brenvik.Brenvik.metainfo.xml" ||
    fail "AppStream metainfo is not valid"
for page in brenvik.1 brenvik-sweep.1 brenvik-match.1; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$source/desktop/$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "manual page $page warnings: $warnings"
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb="$(ls "$work"/brenvik_*.deb)"

expected="./usr/bin/brenvik
./usr/bin/brenvik-match
./usr/bin/brenvik-sweep
./usr/share/applications/brenvik-match.desktop
./usr/share/applications/brenvik.desktop
./usr/share/doc/brenvik/changelog.gz
./usr/share/doc/brenvik/copyright
./usr/share/doc/brenvik/examples/bench-compressor.txt
./usr/share/doc/brenvik/examples/large-compressor.csv
./usr/share/doc/brenvik/examples/small-compressor.csv
./usr/share/doc/brenvik/examples/turbine.csv
./usr/share/doc/brenvik/examples/vnt-turbine.txt
./usr/share/icons/hicolor/scalable/apps/brenvik.svg
./usr/share/man/man1/brenvik-match.1.gz
./usr/share/man/man1/brenvik-sweep.1.gz
./usr/share/man/man1/brenvik.1.gz
./usr/share/metainfo/io.github.brenvik.Brenvik.metainfo.xml"
files="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)"
[ "$files" = "$expected" ] || fail "package files differ:"$'\n'"$files"
dpkg-deb -f "$deb" Depends | grep -q 'libfltk1.3' || fail "no dependency on the toolkit"
# Debian's own checker: no error and no warning (lintian warns on stderr about root).
lintian_out="$(lintian --fail-on error,warning "$deb" 2>/dev/null)" ||
    fail "lintian reports:"$'\n'"$lintian_out"

# Another Brenvik on this machine: the user's own, which removal must not touch.
other=""
if dpkg-query -W -f='${Status}' brenvik 2>/dev/null | grep -q 'install ok installed'; then
    other="the package brenvik $(dpkg-query -W -f='${Version}' brenvik)"
else
    for program in brenvik brenvik-sweep brenvik-match; do
        found="$(command -v "$program" || true)"
        [ -n "$found" ] && { other="$found"; break; }
    done
fi
if [ -n "$other" ]; then
    echo "package_test: built and checked $(basename "$deb"); not installed, since" \
        "another Brenvik is installed ($other) and removing ours would remove it: skipped"
    exit 77
fi

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>&1 ||
    fail "apt-get install failed"
trap 'apt-get remove -y -qq brenvik >/dev/null 2>&1; rm -rf "$work"' EXIT
# Minimal images may tell dpkg to leave manual pages and documents out.
man_excluded=false
grep -rqs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d && man_excluded=true
doc_excluded=false
grep -rqs '^path-exclude.*/usr/share/doc' /etc/dpkg/dpkg.cfg.d && doc_excluded=true
for f in $expected; do
    [[ $man_excluded == true && $f == ./usr/share/man/* ]] && continue
    [[ $doc_excluded == true && $f == ./usr/share/doc/* ]] && continue
    [ -f "${f#.}" ] || fail "not installed: ${f#.}"
done
[ "$(command -v brenvik)" = /usr/bin/brenvik ] || fail "brenvik is not on the PATH"
for page in brenvik brenvik-sweep brenvik-match; do
    $man_excluded || man -w "$page" >/dev/null || fail "man cannot find the installed page $page"
done

brenvik >/dev/null &
pid=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Brenvik$' >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --onlyvisible --name '^Brenvik$' >/dev/null || fail "installed program opened no window"
kill "$pid"
wait "$pid" 2>/dev/null || true

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq brenvik >/dev/null 2>&1 ||
    fail "apt-get remove failed"
trap 'rm -rf "$work"' EXIT
for f in $expected; do
    [ ! -e "${f#.}" ] || fail "left behind after removal: ${f#.}"
done
echo "package_test: $(basename "$deb") built, installed, started and removed"
