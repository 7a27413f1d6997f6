#!/usr/bin/env python3
"""brenvik-sweep's boost in time with vanes that move: from their most closed position,
opened by the controller at most at the actuator's rate, the wastegate shut until they
are fully open, a held step ending at the steady row's vane; a fixed position stays fixed.
On the real gridded variable-vane table (vanes from 0, closed, to 1). SWEEP names the
program."""
import csv
import io
import os
import unittest

from spool_test import engine, run, steps_of

REAL_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables")
PAIR = engine(compressor=os.path.join(REAL_TABLES, "c316-compressor.txt"), turbine=False) + [
    "--turbine", os.path.join(REAL_TABLES, "t322-grid-turbine.txt"), "--turbine-reference",
    "298 K, 100000Pa", "--turbine-eff", "map"]
STEP = ["--rpm", "2500", "--spool-at", "2500"]
CLOSED, OPEN = 0.0, 1.0


class MovingVanes(unittest.TestCase):
    def test_they_start_closed_move_no_faster_than_the_actuator_and_end_at_the_rows_vane(self):
        row = next(csv.DictReader(io.StringIO(
            run(PAIR + ["--vane", "solve", "--rpm", "2500", "--csv"]).stdout)))
        for rate in (1.0, 4.0, 20.0):
            with self.subTest(rate=rate):
                # The wall left out: its lag would hold the end short of the steady row.
                steps = steps_of(PAIR + STEP + ["--vane", "solve", "--vane-rate", str(rate),
                                                "--exhaust-wall-kg", "0"])
                vanes = [float(s["vane"]) for s in steps]
                self.assertEqual(vanes[0], CLOSED)
                self.assertGreater(max(vanes), CLOSED)
                dt = float(steps[1]["time_s"]) - float(steps[0]["time_s"])
                fastest = max(abs(b - a) for a, b in zip(vanes, vanes[1:])) / dt
                self.assertLessEqual(fastest, rate * (OPEN - CLOSED) * (1 + 1e-9))
                self.assertAlmostEqual(vanes[-1], float(row["vane"]), delta=0.005)
                # The gate opens only with the vanes fully open.
                self.assertTrue(all(float(s["wastegate_pct"]) == 0 for s in steps
                                    if float(s["vane"]) != OPEN))

    def test_a_fixed_position_stays_fixed_and_a_map_without_vanes_has_none(self):
        steps = steps_of(PAIR + STEP + ["--vane", "0.4"])
        self.assertTrue(all(float(s["vane"]) == 0.4 for s in steps))
        self.assertGreater(max(float(s["wastegate_pct"]) for s in steps), 0)
        plain = steps_of(engine() + ["--rpm", "3500", "--spool-at", "3500"])
        self.assertTrue(all(s["vane"] == "" for s in plain))

    def test_the_rate_needs_the_vanes_solved_to_matter_and_keeps_to_its_range(self):
        done = run(PAIR + STEP + ["--vane", "solve", "--vane-rate", "0"], expect=2)
        self.assertIn("--vane-rate", done.stderr)
        # With a fixed position the rate changes nothing.
        self.assertEqual(steps_of(PAIR + STEP + ["--vane", "0.4", "--vane-rate", "1"]),
                         steps_of(PAIR + STEP + ["--vane", "0.4"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
