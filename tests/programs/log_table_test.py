#!/usr/bin/env python3
"""brenvik-sweep --log-table: a log written back as read, by itself: the real MegaLogViewer
log against its published reading, a binary log's marker as a row of its own, a Haltech
export's values by their types, a text log's own values (sparse cells holding the last,
a Latin-1 unit as UTF-8), and the refusals. SWEEP names the program."""
import csv
import json
import os
import subprocess
import tempfile
import unittest

from log_test import LOGS, SWEEP
from logger_formats_test import PULL, haltech, motec
from mlg_log_test import mlg, pull

REAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-logs")


def table_of(log_bytes, name):
    with tempfile.TemporaryDirectory() as d:
        path, out = os.path.join(d, name), os.path.join(d, "as-read.csv")
        with open(path, "wb") as f:
            f.write(log_bytes)
        done = subprocess.run([SWEEP, "--log", path, "--log-table", out], capture_output=True,
                              text=True, timeout=60)
        assert done.returncode == 0, done.stderr
        assert done.stdout == "", done.stdout
        with open(out, newline="", encoding="utf-8") as f:
            return list(csv.reader(f))


class LogAsRead(unittest.TestCase):
    def test_the_real_log_is_its_published_reading_scaled(self):
        with open(os.path.join(REAL, "short.mlg"), "rb") as f:
            rows = table_of(f.read(), "short.mlg")
        with open(os.path.join(REAL, "short.json")) as f:
            published = json.load(f)
        fields = published["fields"]
        self.assertEqual(rows[0], ["time (s)"] + [
            f["name"] + (" (%s)" % f["units"] if f["units"] else "") for f in fields] + ["marker"])
        self.assertEqual(len(rows) - 1, len(published["records"]))
        for row, record in zip(rows[1:], published["records"]):
            self.assertAlmostEqual(float(row[0]), record["Time"], delta=1e-12)
            for cell, f in zip(row[1:], fields):
                raw = record[f["name"]]
                want = raw if f["units"] == "bits" else (raw + f["transform"]) * f["scale"]
                self.assertAlmostEqual(float(cell), want, delta=1e-9 * max(1, abs(want)), msg=f)
            self.assertEqual(row[-1], "")

    def test_a_marker_is_a_row_of_its_own_before_the_row_it_stood_before(self):
        data = bytearray(mlg(pull()[:4]))
        # A marker block between the second and third records: type 1, counter, stamp, text.
        record = 2 + 2 + 1 + 1 + 4
        first = len(data) - 4 * (4 + record + 1)
        at = first + 2 * (4 + record + 1)
        marker = bytes([1, 0, 0, 0]) + b"pull starts".ljust(50, b"\0")
        rows = table_of(bytes(data[:at]) + marker + bytes(data[at:]), "m.mlg")
        self.assertEqual(len(rows), 1 + 4 + 1)
        self.assertEqual(rows[3][-1], "pull starts")
        self.assertTrue(all(cell == "" for cell in rows[3][:-1]))
        self.assertEqual(float(rows[4][1]), pull()[2][0])  # the third record's RPM

    def test_a_haltech_export_is_its_raw_integers_by_their_types(self):
        rows = table_of(haltech(PULL).encode(), "haltech.csv")
        self.assertEqual(rows[0], ["time (s)", "RPM (rpm)", "Manifold Pressure (kPa gauge)",
                                   "Intake Air Temperature (K)", "Throttle Position (%)",
                                   "Battery Voltage (V)", "marker"])
        for k, (row, (t, rpm, kpa, iat, tps)) in enumerate(zip(rows[1:], PULL)):
            self.assertAlmostEqual(float(row[0]), t, delta=1e-6)  # across midnight
            self.assertEqual(float(row[1]), rpm)
            raw = round(kpa * 10) if k != 4 else round(PULL[3][2] * 10)
            self.assertAlmostEqual(float(row[2]), raw / 10 - 101.3, delta=1e-9)
            self.assertAlmostEqual(float(row[3]), round((iat + 273.15) * 10) / 10, delta=1e-9)
            self.assertAlmostEqual(float(row[5]), 13.8, delta=1e-12)

    def test_a_text_log_is_its_own_values(self):
        with open(os.path.join(LOGS, "pull-semicolon.csv"), "rb") as f:
            text = f.read()
        rows = table_of(text, "pull-semicolon.csv")
        self.assertIn("Intake Air Temperature (\u00b0C)", rows[0])  # Latin-1 in the file
        self.assertEqual(rows[0][0], "time (s)")
        self.assertEqual(rows[0][1], "Time (ms)")
        self.assertEqual([float(r[0]) * 1000 for r in rows[1:]], [float(r[1]) for r in rows[1:]])

    def test_a_name_given_twice_is_kept_and_named_apart(self):
        rows = table_of(motec(PULL).encode(), "motec.csv")
        self.assertEqual(rows[0], ["time (s)", "Time (s)", "Engine Speed (rpm)",
                                   "Manifold Pressure (kPa)", "Inlet Air Temperature (C)",
                                   "Throttle Position (%)", "Engine Speed #2 (rpm)", "marker"])
        self.assertEqual([r[2] for r in rows[1:]], [r[6] for r in rows[1:]])

    def test_it_needs_the_log_alone_and_says_why_it_cannot_write(self):
        log = os.path.join(LOGS, "pull-semicolon.csv")
        cases = [(["--log", log, "--log-table", "t.csv", "--cc", "2000"],
                  '--cc "2000": not read with --log-table, which writes the log by itself'),
                 (["--log-table", "t.csv"], "--log-table"),
                 (["--log", log, "--log-table", "/nonexistent/folder/t.csv"], "/nonexistent")]
        for args, why in cases:
            with self.subTest(args=args):
                done = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn(why, done.stderr)
                self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
