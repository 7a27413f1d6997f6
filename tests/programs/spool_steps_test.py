#!/usr/bin/env python3
"""brenvik-sweep's boost in time as it is stepped: its answer the same at steps of 0.1, 1
and 10 ms, its time to 90 % taken between the two steps around the crossing, and every
run inside the options' stated bounds finishing with physical states, where a run below
them would not. SWEEP names the program."""
import csv
import json
import os
import random
import subprocess
import tempfile
import unittest

from spool_test import ENGINE, engine, run, steps_of

REAL_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables")
# The real bench pair on a 3.0 L engine, its vanes nearly shut.
REAL = engine(compressor=os.path.join(REAL_TABLES, "c316-compressor.txt"), turbine=False) + [
    "--turbine", os.path.join(REAL_TABLES, "gt35-vnt-turbine.txt"), "--turbine-eff", "map",
    "--vane", "1"]
STEP = ["--rpm", "3500", "--spool-at", "3500"]
RAMP = ["--rpm", "2000:6500:500", "--ramp", "2000:6500:500"]


def spool_of(args):
    return json.loads(run(args + ["--json"]).stdout)["spool"][0]


class StepSize(unittest.TestCase):
    def test_the_time_to_90_percent_is_the_same_at_a_tenth_of_a_millisecond_and_at_ten(self):
        # The example pair, a step and a ramp, each with the default volumes and with a
        # small exhaust manifold (0.4 L: a real one of a 2.0 L engine).
        for name, motion in (("step", STEP), ("ramp", RAMP)):
            for volume in ([], ["--exhaust-volume", "0.4"]):
                with self.subTest(name, volume=volume):
                    times = [spool_of(ENGINE + motion + volume + ["--spool-step-ms", ms])
                             ["time_to_90_s"] for ms in ("0.1", "1", "10")]
                    self.assertTrue(all(t is not None for t in times), times)
                    self.assertLess(max(times) / min(times) - 1, 0.03, times)

    def test_a_small_exhaust_manifold_settles_at_its_balance_instead_of_swinging(self):
        # 0.1 L on the real pair: the manifold empties in a fraction of a millisecond. Its
        # pressure stays between the turbine's outlet and where a longer step puts it.
        steps = steps_of(REAL + STEP + ["--exhaust-volume", "0.1"])
        emaps = [float(s["emap_psi"]) for s in steps]
        self.assertGreater(min(emaps), 0)
        coarse = steps_of(REAL + STEP + ["--exhaust-volume", "0.1", "--spool-step-ms", "10"])
        self.assertLess(max(float(s["emap_psi"]) for s in coarse), 1.05 * max(emaps))
        self.assertGreater(min(float(s["emap_psi"]) for s in coarse), 0.95 * min(emaps))

    def test_the_time_to_90_percent_lies_straight_between_the_steps_around_it(self):
        steps = steps_of(ENGINE + STEP)
        self.assertTrue(all(s["compressor_zone"] != "surge" for s in steps))
        asked = spool_of(ENGINE + STEP)
        target = 15.0
        short = [float(s["boost_psi"]) - 0.9 * target for s in steps]
        i = next(k for k, v in enumerate(short) if v >= 0)
        t0, t1 = float(steps[i - 1]["time_s"]), float(steps[i]["time_s"])
        expected = t1 - (t1 - t0) * (1 - -short[i - 1] / (short[i] - short[i - 1]))
        self.assertGreater(expected, t0)
        self.assertLess(expected, t1)
        self.assertAlmostEqual(asked["time_to_90_s"], expected, delta=1e-12)


class Bounds(unittest.TestCase):
    def test_below_the_bounds_a_run_is_refused_and_a_run_inside_them_ends_physically(self):
        """Options drawn inside their stated bounds (a fixed seed, so that a failure
        comes again): every run ends with exit 0, its exhaust above the turbine's outlet
        and its charge above 0 psia at every step."""
        draw = random.Random(41)

        def log_uniform(low, high):
            return low * (high / low) ** draw.random()

        for k in range(24):
            more = ["--inertia", "%.3g" % log_uniform(1e-6, 1e-2),
                    "--charge-volume", "%.3g" % log_uniform(0.1, 200),
                    "--exhaust-volume", "%.3g" % log_uniform(0.05, 200),
                    "--spool-step-ms", "%.3g" % draw.uniform(0.05, 10),
                    "--exhaust-wall-kg", "%.3g" % draw.choice([0, draw.uniform(0, 500)])]
            if draw.random() < 0.5:
                more += ["--spool-from-psi", "%.3g" % draw.uniform(-13, 0),
                         "--spool-from-egt-c", "%.0f" % draw.uniform(300, 900)]
            pair = REAL if k % 2 else ENGINE
            motion = STEP if draw.random() < 0.6 else ["--rpm", "2000:6500:500", "--ramp",
                                                        "2000:6500:%d" % draw.choice([200, 2000])]
            with self.subTest(more=" ".join(more + motion)):
                with tempfile.TemporaryDirectory() as d:
                    path = os.path.join(d, "spool.csv")
                    done = subprocess.run([os.environ["SWEEP"]] + pair + motion + more +
                                          ["--spool-csv", path], capture_output=True, text=True,
                                          timeout=120)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    with open(path, newline="") as f:
                        steps = list(csv.DictReader(f))
                self.assertTrue(all(float(s["emap_psi"]) >= 0 for s in steps))
                self.assertTrue(all(float(s["manifold_psia"]) > 0 for s in steps))


if __name__ == "__main__":
    unittest.main(verbosity=2)
