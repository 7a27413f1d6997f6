#!/bin/bash
# Installs what is missing, builds Brenvik and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brenvik -j"$(nproc)" >/dev/null
if ! xdpyinfo >/dev/null 2>&1; then
    echo "brenvik: no X display to open (DISPLAY='${DISPLAY:-}'); start one, e.g.: Xvfb :1 & export DISPLAY=:1; then run this again" >&2
    exit 1
fi
exec "$root/build/brenvik"
