#!/bin/bash
# Start-up benchmark: time from starting brenvik until its window is mapped, and its
# peak resident memory, beside a bare toolkit window of the same size; and the same
# for brenvik-match opening the large example map.
# Usage: tests/bench/startup.sh [RUNS]   (needs an X display; wraps itself in Xvfb if none)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
runs="${1:-20}"
if ! xdpyinfo >/dev/null 2>&1; then
    exec "$root/tests/with_xvfb.sh" bash "$0" "$runs"
fi
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brenvik brenvik-match bare_window startup_probe >/dev/null
probe="$root/build/tests/bench/startup_probe"

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

measure() { # program -> "median_ms median_kib"
    local samples
    samples="$(for _ in $(seq "$runs"); do "$probe" "$@"; done)"
    echo "$(cut -d' ' -f1 <<<"$samples" | median) $(cut -d' ' -f2 <<<"$samples" | median)"
}

bare="$root/build/tests/bench/bare_window"
read -r app_ms app_kib < <(measure "$root/build/brenvik")
read -r bare_ms bare_kib < <(measure "$bare")
read -r label_ms label_kib < <(measure "$bare" label)
read -r match_ms match_kib < <(measure "$root/build/brenvik-match" --cc 2000 --rpm 2000:7000:250 \
    --ve 2000:85,4500:98,7000:92 --psi 2500:5,4000:18,7000:16 --temp-c 25 --turbo-eff map \
    --inter-eff 70 --drop-psi 1.5 --afr 12.5 --bsfc 0.55 \
    --map "$root/examples/large-compressor.csv")
ratio() { echo "$1 / $2" | bc -l; }
printf "%-26s %12s %14s\n" "" "map time ms" "peak RSS KiB"
printf "%-26s %12s %14s\n" "brenvik" "$app_ms" "$app_kib"
printf "%-26s %12s %14s\n" "bare window" "$bare_ms" "$bare_kib"
printf "%-26s %12s %14s\n" "bare window with one label" "$label_ms" "$label_kib"
printf "%-26s %12.3f %14.3f\n" "ratio to bare" "$(ratio "$app_ms" "$bare_ms")" \
    "$(ratio "$app_kib" "$bare_kib")"
printf "%-26s %12.3f %14.3f\n" "ratio to bare with label" "$(ratio "$app_ms" "$label_ms")" \
    "$(ratio "$app_kib" "$label_kib")"
printf "%-26s %12s %14s\n" "brenvik-match, large map" "$match_ms" "$match_kib"
printf "%-26s %12.3f %14.3f\n" "match to calculator" "$(ratio "$match_ms" "$app_ms")" \
    "$(ratio "$match_kib" "$app_kib")"
echo "($runs runs each, medians; goal: within 1.2 of the bare window)"
