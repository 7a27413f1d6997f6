#!/bin/bash
# Benchmark, not a test: brenvik-sweep reading a 100 000-row engine log (made up here,
# ten channels, CSV) and placing its points on two maps, against a plain line count of
# the same file (wc -l), timed in turn by Debian's hyperfine (installed when missing).
# Usage: tests/bench/log_read.sh [ROWS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tests/bench/hyperfine.sh"
rows="${1:-100000}"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brenvik-sweep >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
log="$work/pull.csv"
python3 - "$rows" "$log" <<'PY'
import math, sys
rows, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w") as f:
    f.write("# made up for a benchmark: no engine wrote this log\n")
    f.write("Time (s),RPM,MAP (kPa),Baro (kPa),IAT (C),MAF (g/s),TPS (%),Lambda,Knock,Note\n")
    for i in range(rows):
        rpm = 2500 + (i % 5000)
        kpa = 100 + 110 * min(1, (rpm - 2500) / 1500)
        f.write("%.3f,%d,%.1f,99.5,%.1f,%.1f,%d,%.3f,0,\n" % (
            i * 0.01, rpm, kpa, 30 + rpm / 1000, rpm * kpa / 6000, 99 if i % 7 else 40,
            0.82 + 0.01 * math.sin(i)))
PY
sweep=("$root/build/brenvik-sweep" --cc 2000 --rpm 2500:7000:500 --ve 95 --psi 17 --temp-c 25
       --turbo-eff map --inter-eff 75 --drop-psi 1.5 --map "$root/examples/small-compressor.csv"
       --map "$root/examples/large-compressor.csv" --log "$log")
"${sweep[@]}" | tail -n 4
compare_commands 5 "wc -l $(printf '%q' "$log")" -- "${sweep[@]}"
