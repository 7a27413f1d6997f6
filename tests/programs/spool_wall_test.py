#!/usr/bin/env python3
"""brenvik-sweep's boost in time with the exhaust's wall and from part load, checked from
outside the C++: every step's heat to the wall and the gas reaching the wheel restated
from the wall's formulas (tests/figures/wall_figures.py), the wall's energy, where a
part-load step starts and how the table states it, and where a run ends. SWEEP names the
program."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "figures"))
import wall_figures  # noqa: E402
from spool_test import ENGINE, run, spool, steps_of  # noqa: E402

STEP = ["--rpm", "3500", "--spool-at", "3500"]
EGT_K = (1600 - 32) / 1.8 + 273.15  # the rows' default exhaust temperature
AMBIENT_K = 25 + 273.15
AFR = 12.5
# ENGINE's 3.0 L with its default exhaust volume (one displacement) and wall (4 kg a litre).
WALL = wall_figures.wall_of(3.0, 3.0, 12.0)


def kelvin_of_c(c):
    return float(c) + 273.15


def exhaust_kg_s(step):
    return float(step["engine_flow_lb_min"]) * (1 + 1 / AFR) * 0.45359237 / 60


class Wall(unittest.TestCase):
    def test_every_steps_heat_and_turbine_inlet_are_the_restated_ones(self):
        steps = steps_of(ENGINE + STEP + ["--spool-from-psi", "-7", "--spool-from-egt-c", "600"])
        self.assertGreater(len(steps), 1000)
        for step in steps[::97]:
            with self.subTest(t=step["time_s"]):
                flow, wall_k = exhaust_kg_s(step), kelvin_of_c(step["wall_c"])
                g = wall_figures.gas_to_wall(WALL, flow, EGT_K)
                self.assertAlmostEqual(float(step["wall_heat_kw"]) * 1000 / (g * (EGT_K - wall_k)),
                                       1, delta=1e-9)
                steady = wall_figures.steady(WALL, flow, EGT_K, AMBIENT_K)
                inlet_k = EGT_K - g * (steady - wall_k) / (flow * wall_figures.CP)
                self.assertAlmostEqual((float(step["turbine_inlet_f"]) - 32) / 1.8 + 273.15,
                                       inlet_k, delta=1e-6)
        # A cold start: the gas reaches the wheel cooler than the steady exhaust.
        self.assertLess(float(steps[0]["turbine_inlet_f"]), 1600 - 50)

    def test_the_wall_gains_what_the_gas_gives_less_what_it_loses(self):
        steps = steps_of(ENGINE + STEP + ["--spool-from-psi", "-7", "--spool-from-egt-c", "600"])
        dt = float(steps[1]["time_s"]) - float(steps[0]["time_s"])
        net = sum((float(s["wall_heat_kw"]) * 1000 -
                   wall_figures.loss(WALL, kelvin_of_c(s["wall_c"]), AMBIENT_K)) * dt
                  for s in steps[:-1])
        gained = WALL["mass"] * wall_figures.WALL_C * (kelvin_of_c(steps[-1]["wall_c"]) -
                                                        kelvin_of_c(steps[0]["wall_c"]))
        self.assertGreater(gained, 1e5)  # joules: the wall warmed
        self.assertAlmostEqual(net / gained, 1, delta=0.005)

    def test_a_cold_wall_slows_the_boost_and_none_leaves_the_gas_as_it_is(self):
        cold = ENGINE + STEP + ["--spool-from-psi", "-7", "--spool-from-egt-c", "600"]
        with_wall, _ = spool(cold)
        without, _ = spool(cold + ["--exhaust-wall-kg", "0"])
        self.assertGreater(with_wall["time_to_90_s"], without["time_to_90_s"] * 1.05)
        steps = steps_of(cold + ["--exhaust-wall-kg", "0"])
        self.assertTrue(all(s["wall_c"] == "" and float(s["turbine_inlet_f"]) == 1600
                            for s in steps))

    def test_a_run_ends_where_its_boost_and_wall_settle_or_at_its_longest(self):
        for more in ([], ["--spool-from-psi", "-7", "--spool-from-egt-c", "600"]):
            with self.subTest(more=more):
                steps = steps_of(ENGINE + STEP + more)
                end = float(steps[-1]["time_s"])
                if end < 60:
                    second = next(s for s in steps if float(s["time_s"]) >= end - 1 - 1e-9)
                    boost, was = float(steps[-1]["boost_psi"]), float(second["boost_psi"])
                    self.assertLessEqual(abs(boost - was), 0.001 * max(1, abs(boost)) + 1e-9)
                    wall, wall_was = (kelvin_of_c(steps[-1]["wall_c"]),
                                      kelvin_of_c(second["wall_c"]))
                    self.assertLessEqual(abs(wall - wall_was), 0.001 * wall + 1e-9)
                else:
                    self.assertAlmostEqual(end, 60, delta=0.002)
                self.assertGreater(end, 1)


class PartLoad(unittest.TestCase):
    def test_the_table_states_the_start(self):
        line = run(ENGINE + STEP + ["--spool-from-psi", "-7", "--spool-from-egt-f", "1100"]
                   ).stdout.splitlines()[-1]
        self.assertTrue(line.startswith("spool at 3500 rpm from -7.0 psi, exhaust 1100 \u00b0F: "),
                        line)
        metric = run(ENGINE + STEP + ["--spool-from-psi", "-7", "--spool-from-egt-c", "600",
                                      "--units", "metric"]).stdout.splitlines()[-1]
        self.assertIn("from -0.48 bar, exhaust 600 \u00b0C: ", metric)

    def test_the_start_charge_mixes_the_throttles_two_sides(self):
        # Before the step the manifold is at -7 psi; at t = 0 the throttle opens and the
        # charge is two thirds the compressor side's pressure and a third the manifold's:
        # above the manifold's, below the compressor side's, which lies at or above the
        # inlet's pressure.
        steps = steps_of(ENGINE + STEP + ["--spool-from-psi", "-7"])
        first = float(steps[0]["manifold_psia"])
        self.assertGreater(first, 14.7 - 7)
        side = (first - (14.7 - 7) / 3) * 1.5
        self.assertGreaterEqual(side, 14.7 - 1.5 - 1e-9)

    def test_a_deeper_vacuum_and_a_cooler_exhaust_start_the_shaft_slower(self):
        def start(more):
            s, _ = spool(ENGINE + STEP + more)
            return s["start_shaft_rpm"], s["time_to_90_s"]
        shallow, deep = start(["--spool-from-psi", "-3"]), start(["--spool-from-psi", "-10"])
        hot, cool = (start(["--spool-from-psi", "-7", "--spool-from-egt-c", "850"]),
                     start(["--spool-from-psi", "-7", "--spool-from-egt-c", "500"]))
        self.assertGreater(shallow[0], deep[0])
        self.assertLess(shallow[1], deep[1])
        self.assertGreater(hot[0], cool[0])
        self.assertLess(hot[1], cool[1])

    def test_a_start_no_throttle_can_hold_is_refused(self):
        done = run(ENGINE + STEP + ["--spool-from-psi", "40"], expect=2)
        self.assertIn("--spool-from-psi", done.stderr)
        self.assertIn("no throttle holds it there", done.stderr)
        self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
