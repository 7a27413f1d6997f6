#!/bin/bash
# Benchmark, not a test: brenvik-sweep over 1000 speeds with the compressor map's
# efficiency and a turbine map, against the same sweep without the turbine (Debian's
# hyperfine, installed when missing): with digitized maps, with the example test benches'
# tables, then with a real bench pair.
# Usage: tests/bench/turbine_cost.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tests/bench/hyperfine.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brenvik-sweep >/dev/null
engine=("$root/build/brenvik-sweep" --cc 2000 --rpm 2000:6995:5 --ve 2000:85,4500:98,7000:92
        --psi 2000:6,3500:18,7000:17 --temp-c 25 --turbo-eff map --inter-eff 75
        --drop-psi 1.5 --afr 12 --bsfc 0.55 --csv)
compare() { # compressor map, then the turbine's options
    local without=("${engine[@]}" --map "$1")
    shift
    local with=("${without[@]}" "$@")
    [ "$("${with[@]}" | wc -l)" -eq 1001 ]
    compare_commands 20 "$(printf '%q ' "${without[@]}")" -- "${with[@]}"
}
echo "== digitized maps"
compare "$root/examples/small-compressor.csv" --turbine "$root/examples/turbine.csv" --egt-f 1500
echo "== test benches' tables"
compare "$root/examples/bench-compressor.txt" --turbine "$root/examples/vnt-turbine.txt" --vane 0.8
echo "== a real bench pair"
real="$root/tests/real-tables"
compare "$real/c316-compressor.txt" --turbine "$real/gt35-vnt-turbine.txt" --vane 60
