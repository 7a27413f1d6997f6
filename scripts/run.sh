#!/bin/bash
# Installs what is missing, builds Brenvik's three programs and starts one:
#   bash scripts/run.sh               the calculator (brenvik)
#   bash scripts/run.sh match         brenvik-match on the example maps and a made-up log
#   bash scripts/run.sh sweep ARGS    brenvik-sweep with ARGS, from the project's root
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brenvik brenvik-sweep brenvik-match -j"$(nproc)" >/dev/null
program="${1:-}"
case "$program" in
sweep)
    shift
    cd "$root"
    exec "$root/build/brenvik-sweep" "$@"
    ;;
match | "") ;;
*)
    echo "run.sh: no program \"$program\": give none (the calculator), match or sweep ARGS" >&2
    exit 2
    ;;
esac
if ! xdpyinfo >/dev/null 2>&1; then
    echo "run.sh: no X display to open (DISPLAY='${DISPLAY:-}'); start one, e.g.: Xvfb :1 & export DISPLAY=:1; then run this again" >&2
    exit 1
fi
if [ "$program" = match ]; then
    examples="$root/examples"
    exec "$root/build/brenvik-match" --cc 2000 --rpm 2500:7000:250 \
        --ve 2000:85,4500:98,7000:92 --psi 2000:6,3500:18,7000:17 --temp-c 25 \
        --turbo-eff map --inter-eff 70 --drop-psi 1.5 --afr 12 --bsfc 0.55 \
        --map "$examples/bench-compressor.txt" --map "$examples/small-compressor.csv" \
        --turbine "$examples/vnt-turbine.txt" --vane 0.8 --log "$examples/pull-log.csv"
fi
exec "$root/build/brenvik"
