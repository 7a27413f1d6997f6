#!/bin/bash
# Runs a command on a private virtual X server of its own, then stops the server.
# -noreset: the server must keep accepting clients while programs come and go.
set -u
fdfile="$(mktemp)"
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>"$fdfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.05
done
if [ ! -s "$fdfile" ]; then
    echo "with_xvfb: the virtual X server did not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
fi
export DISPLAY=":$(head -1 "$fdfile")"
rm -f "$fdfile"
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
