#!/usr/bin/env python3
"""brenvik-sweep's gates on a log's rows: --log-steady leaves out the rows where the
throttle moved faster than it since the row before, by the log's time; --log-min-hits
leaves a speed without a point where fewer rows lie near it; the log's block counts what
each left out. The rows kept are restated here. SWEEP names the program."""
import os
import re
import subprocess
import tempfile
import unittest

from log_test import ENGINE, SWEEP, log_csv

# A pull, a row every 0.05 s: the throttle stabbed to 92 % at rows 10 and 20 (still full
# throttle at 90 %), 16 % in a twentieth of a second: 320 %/s.
ROWS = [(0.05 * i, 2500 + 50 * i, 170 + i, 92 if i in (10, 20) else 100) for i in range(60)]


NAMES = ["Time (s)", "RPM", "MAP (kPa)", "TPS (%)"]


def write(rows, columns=(0, 1, 2, 3)):
    """The rows as a CSV log of the columns asked, by their index in NAMES."""
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "pull.csv")
    with open(path, "w") as f:
        f.write("# made up for Brenvik's tests\n" + ",".join(NAMES[c] for c in columns) + "\n")
        for row in rows:
            f.write(",".join(str(row[c]) for c in columns) + "\n")
    return path


def steady(rows, pct_per_s):
    """The rows the gate keeps: each whose throttle moved no faster since the row before."""
    kept = [rows[0]]
    for before, row in zip(rows, rows[1:]):
        if abs(row[3] - before[3]) <= pct_per_s * (row[0] - before[0]):
            kept.append(row)
    return kept


class Gates(unittest.TestCase):
    def test_the_steadiness_gate_leaves_out_a_moving_throttle(self):
        path = write(ROWS)
        every, _ = log_csv(path)
        self.assertEqual(len(every), len(ROWS))
        for gate in (100, 500):
            with self.subTest(gate=gate):
                rows, table = log_csv(path, "--log-steady", str(gate))
                kept = steady(ROWS, gate)
                self.assertEqual([float(r["time_s"]) for r in rows], [r[0] for r in kept])
                left = len(ROWS) - len(kept)
                self.assertIn("left out: %d row%s where the throttle moved faster than %d %%/s"
                              % (left, "" if left == 1 else "s", gate), table)
        # At 100 %/s the stabs and the rows after them go: 4 rows.
        self.assertEqual(len(ROWS) - len(steady(ROWS, 100)), 4)

    def test_a_speed_needs_its_least_rows(self):
        # Rows every 50 rpm; the sweep's speeds every 500: ten rows near each but the
        # first (2500 holds five, from 2500 to 2700) and the last.
        path = write(ROWS)
        _, all_points = log_csv(path)
        _, table = log_csv(path, "--log-min-hits", "8")
        counts = lambda text: {int(m.group(1)): int(m.group(2)) for m in
                               re.finditer(r"^(\d{4})\s+(\d+)\s", text, re.M)}
        everywhere, gated = counts(all_points), counts(table)
        self.assertEqual(gated, {rpm: n for rpm, n in everywhere.items() if n >= 8})
        few = sum(n for n in everywhere.values() if n < 8)
        self.assertGreater(few, 0)
        self.assertIn("left out: %d rows at speeds with fewer than 8 rows" % few, table)

    def test_the_steadiness_gate_needs_a_time_and_a_throttle(self):
        cases = [(write(ROWS, (1, 2, 3)), "the log has no time channel"),
                 (write(ROWS, (0, 1, 2)), "neither a throttle nor a pedal")]
        for path, why in cases:
            with self.subTest(why=why):
                done = subprocess.run([SWEEP, *ENGINE, "--log", path, "--log-steady", "100"],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn("--log-steady", done.stderr)
                self.assertIn(why, done.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
