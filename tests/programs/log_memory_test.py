#!/usr/bin/env python3
"""brenvik-sweep measures a long log as it reads it: a 400 000-row CSV log and a binary
log of as many records take little memory above the program's own (the rows are not
kept), and the log's block is the same whether the points are kept (to be listed) or
not. SWEEP names the program."""
import os
import resource
import subprocess
import sys
import tempfile
import unittest

from log_test import ENGINE, SMALL, SWEEP
from mlg_log_test import mlg

ROWS = 400000
# The most a sweep may hold above its own for such a log, in kB: a row kept each (eight
# bytes a channel and more for the point) would take several times this.
MOST_ABOVE_OWN_KB = 24000
ON_TWO_MAPS = [*(("map" if a == "72" else a) for a in ENGINE), "--map", SMALL, "--map",
               os.path.join(os.path.dirname(SMALL), "large-compressor.csv")]


def peak_kb(*args):
    """The program's peak resident memory in kB, in a child of its own, and its output."""
    probe = ("import resource, subprocess, sys\n"
             "done = subprocess.run(sys.argv[1:], capture_output=True, text=True)\n"
             "sys.stdout.write('%d %d\\n' % (resource.getrusage(resource.RUSAGE_CHILDREN)"
             ".ru_maxrss, done.returncode) + done.stdout)\n")
    done = subprocess.run([sys.executable, "-c", probe, SWEEP, *args], capture_output=True,
                          text=True, timeout=120)
    first, _, output = done.stdout.partition("\n")
    kb, code = (int(v) for v in first.split())
    return kb, code, output


def csv_log(path):
    with open(path, "w") as f:
        f.write("Time (s),RPM,MAP (kPa),IAT (C),TPS (%)\n")
        for i in range(ROWS):
            rpm = 2500 + i % 4500
            f.write("%.2f,%d,%.1f,30,%d\n" % (i * 0.01, rpm, 150 + rpm / 100, 100 if i % 7 else 40))


def mlg_log(path):
    records = [(2500 + i % 4000, 1800 + (i % 4000) // 4, 75, 100 if i % 7 else 40, i * 0.01)
               for i in range(ROWS)]
    with open(path, "wb") as f:
        f.write(mlg(records))


class LongLogs(unittest.TestCase):
    def test_a_long_log_takes_little_memory_above_the_programs_own(self):
        own, code, _ = peak_kb(*ON_TWO_MAPS)
        self.assertEqual(code, 0)
        with tempfile.TemporaryDirectory() as folder:
            for name, write in [("long.csv", csv_log), ("long.mlg", mlg_log)]:
                with self.subTest(log=name):
                    path = os.path.join(folder, name)
                    write(path)
                    kb, code, out = peak_kb(*ON_TWO_MAPS, "--log", path)
                    self.assertEqual(code, 0, out)
                    points = ROWS - (ROWS + 6) // 7
                    self.assertIn("%d points at full throttle" % points, out)
                    self.assertLess(kb - own, MOST_ABOVE_OWN_KB, "%d kB against %d" % (kb, own))

    def test_the_logs_block_is_the_same_whether_the_points_are_kept_or_not(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "long.csv")
            csv_log(path)
            _, code, averaged = peak_kb(*ON_TWO_MAPS, "--log", path)
            self.assertEqual(code, 0, averaged)
            listed = os.path.join(folder, "points.csv")
            _, code, kept = peak_kb(*ON_TWO_MAPS, "--log", path, "--log-csv", listed)
            self.assertEqual(code, 0, kept)
            self.assertEqual(kept, averaged)
            with open(listed) as f:
                self.assertEqual(sum(1 for _ in f), 1 + 2 * (ROWS - (ROWS + 6) // 7))


if __name__ == "__main__":
    unittest.main()
