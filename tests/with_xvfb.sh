#!/bin/bash
# Runs a command on a private virtual X server of its own, then stops the server,
# whatever way the command or this script ends.
# -noreset: the server must keep accepting clients while programs come and go.
# XVFB_SCREEN sets the screen's size (default 1024x768, a small laptop's).
set -u
fdfile="$(mktemp)"
xvfb=""
cleanup() {
    rm -f "$fdfile"
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
Xvfb -displayfd 4 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -nolisten tcp -noreset 4>"$fdfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$fdfile" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$fdfile" ]; then
    echo "with_xvfb: the virtual X server did not start" >&2
    exit 1
fi
export DISPLAY=":$(head -1 "$fdfile")"
"$@" &
child=$!
# Passed on, so that a timeout that stops this script stops the command too.
trap 'kill "$child" 2>/dev/null; exit 143' TERM
trap 'kill "$child" 2>/dev/null; exit 130' INT
wait "$child"
