#!/bin/bash
# Soak run: handler-plus-Compute rounds on the real window; prints resident memory
# at the start and the end, and fails if it grew. Usage: tests/bench/soak.sh [ROUNDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target soak >/dev/null
exec "$root/tests/with_xvfb.sh" "$root/build/tests/bench/soak" "${1:-100000}"
