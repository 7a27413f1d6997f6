#!/bin/bash
# Benchmark, not a test: brenvik-sweep placing long engine logs (made up here) on two
# maps, timed by Debian's hyperfine (installed when missing), with the peak resident
# memory above the program's own run without a log:
#  - a 1 000 000-row CSV log of five channels (about 25 MB) and one of 100 000 rows, for
#    the cost a row (it should grow with the rows, no faster);
#  - a 100 MB MegaLogViewer binary log;
#  - --log-table writing the CSV log back as read.
# The aims: 0.25 s for each 25 MB, 60 MB at most above the program's own, --log-table
# within 1 s. Usage: tests/bench/log_read.sh [ROWS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/tests/bench/hyperfine.sh"
rows="${1:-1000000}"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target brenvik-sweep >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$rows" "$work" <<'PY'
import os, struct, sys
rows, work = int(sys.argv[1]), sys.argv[2]

def csv_log(path, n):
    with open(path, "w") as f:
        f.write("# made up for a benchmark: no engine wrote this log\n")
        f.write("Time (s),RPM,MAP (kPa),IAT (C),TPS (%)\n")
        for i in range(n):
            rpm = 2500 + i % 4500
            kpa = 100 + 110 * min(1, (rpm - 2500) / 1500)
            f.write("%.3f,%d,%.1f,%.1f,%d\n" % (i * 0.01, rpm, kpa, 30 + rpm / 1000,
                                                 99 if i % 7 else 40))

csv_log(os.path.join(work, "pull.csv"), rows)
csv_log(os.path.join(work, "tenth.csv"), rows // 10)
# A binary log of RPM u16, MAP u16 (0.1 kPa), IAT s08 (C, +40), TPS u08, Time f32, as
# the format's description lays it out, grown to 100 MB.
fields = [(2, b"RPM", b"rpm", 1.0, 0.0), (2, b"MAP", b"kPa", 0.1, 0.0),
          (1, b"IAT", b"C", 1.0, -40.0), (0, b"TPS", b"%", 1.0, 0.0), (7, b"Time", b"s", 1.0, 0.0)]
formats = {0: ">B", 1: ">b", 2: ">H", 7: ">f"}
record = sum(struct.calcsize(formats[t]) for t, *_ in fields)
info = b'"made up for a benchmark"\n\0'
info_at = 22 + 55 * len(fields)
head = b"MLVLG\0" + struct.pack(">HIH", 1, 0, info_at)
head += struct.pack(">IHH", info_at + len(info), record, len(fields))
for t, name, units, scale, transform in fields:
    head += struct.pack(">B34s10sBffb", t, name, units, 0, scale, transform, 0)
head += info
count = (100 * 1000 * 1000 - len(head)) // (record + 5)
with open(os.path.join(work, "pull.mlg"), "wb") as f:
    f.write(head)
    blocks = []
    for i in range(count):
        rpm = 2500 + i % 4000
        body = struct.pack(">HHbBf", rpm, 1800 + (rpm - 2500) // 4, 35, 100 if i % 7 else 40,
                           i * 0.01)
        blocks.append(struct.pack(">BBH", 0, i % 256, (i * 1000) % 65536) + body +
                      bytes([sum(body) % 256]))
        if len(blocks) == 100000:
            f.write(b"".join(blocks))
            blocks = []
    f.write(b"".join(blocks))
PY
sweep=("$root/build/brenvik-sweep" --cc 2000 --rpm 2500:7000:500 --ve 95 --psi 17 --temp-c 25
       --turbo-eff map --inter-eff 75 --drop-psi 1.5 --map "$root/examples/small-compressor.csv"
       --map "$root/examples/large-compressor.csv")
# The peak resident memory of a command, in MB, from the kernel's own count.
peak_mb() {
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print("%.1f" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1000))' "$@"
}
own=$(peak_mb "${sweep[@]}")
for log in pull.csv tenth.csv pull.mlg; do
    bytes=$(stat -c %s "$work/$log")
    echo "$log: $((bytes / 1000000)) MB, peak $(peak_mb "${sweep[@]}" --log "$work/$log") MB" \
        "resident against $own MB without a log"
done
"${sweep[@]}" --log "$work/pull.csv" | tail -n 4
ensure_hyperfine
hyperfine -N --warmup 1 --runs 5 --style basic --output null \
    "$(printf '%q ' "${sweep[@]}" --log "$work/tenth.csv")" \
    "$(printf '%q ' "${sweep[@]}" --log "$work/pull.csv")" \
    "$(printf '%q ' "${sweep[@]}" --log "$work/pull.mlg")" \
    "$(printf '%q ' "$root/build/brenvik-sweep" --log "$work/pull.csv" --log-table "$work/table.csv")"
