#!/bin/bash
# Builds the fuzz targets with clang and runs each for a bounded time from the
# checked-in seeds: the window, the model, and the parsers of outside text (map files,
# the sweep's options, brenvik-match's form, engine logs, turbine maps).
# Usage: tests/fuzz/run.sh [WINDOW_SECONDS] [EACH_OTHER_SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
window_seconds="${1:-45}"
other_seconds="${2:-15}"
parsers=(map_file options form log turbine_file)
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DBRENVIK_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_window fuzz_model "${parsers[@]/#/fuzz_}" -j"$(nproc)"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/window" "$work/model" "${parsers[@]/#/$work/}"

run() { # name seconds [wrapper...]
    local name="$1" seconds="$2"
    shift 2
    echo "== fuzz_$name for ${seconds}s"
    (cd "$work" && "$@" "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" \
        -print_final_stats=1 -max_len=4096 -timeout=10 "$work/$name" "$root/tests/fuzz/corpus/$name" \
        2>"$work/$name.log") || { tail -60 "$work/$name.log"; exit 1; }
    grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)" "$work/$name.log"
}
run window "$window_seconds" "$root/tests/with_xvfb.sh"
run model "$other_seconds"
for parser in "${parsers[@]}"; do
    run "$parser" "$other_seconds"
done
