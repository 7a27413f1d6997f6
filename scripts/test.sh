#!/bin/bash
# Installs what is missing, builds Brenvik and runs every test: the normal build,
# the fuzz targets for a bounded time, then the same suite under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"

echo "== normal build"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

echo "== fuzzing"
bash "$root/tests/fuzz/run.sh" 45 12

echo "== sanitizer build"
cmake -S "$root" -B "$root/build-san" -DBRENVIK_SANITIZE=ON >/dev/null
cmake --build "$root/build-san" -j"$jobs"
(cd "$root/build-san" && ctest --output-on-failure -j"$jobs")
