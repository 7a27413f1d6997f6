#!/usr/bin/env python3
"""brenvik-sweep's turbine, against the formulas restated here, independently of the
C++: the compressor's side read from the sweep's own columns, the turbine's worked out
from them; the reachable boost checked by the sweep at that boost and 0.01 psi above;
the threshold from the rows. SWEEP names the program."""
import csv
import io
import math
import subprocess
import os
import unittest

SWEEP = os.path.abspath(os.environ["SWEEP"])

# Air's and exhaust's specific heats, BTU/(lb.F); the exhaust's gamma; BTU/min in a hp.
CP_AIR, CP_EXHAUST, GAMMA, BTU_MIN_PER_HP = 0.24, 0.27, 1.33, 42.4072
PASCALS_PER_PSI = 0.45359237 * 9.80665 / 0.0254 ** 2
PSI_PER_BAR = 100000 / PASCALS_PER_PSI

ENGINE = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92",
          "--psi", "2000:6,3500:18,7000:17", "--temp-c", "25", "--turbo-eff", "72",
          "--inter-eff", "75", "--drop-psi", "1.5", "--afr", "12", "--bsfc", "0.55"]


def sweep(*args):
    done = subprocess.run([SWEEP, *args, "--csv"], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return list(csv.DictReader(io.StringIO(done.stdout)))


def expected(row, afr, efficiency, inlet_f, back_psi):
    """The turbine that balances the compressor, the whole exhaust through its wheel."""
    air = float(row["mass_flow_lb_min"])
    exhaust = air * (1 + 1 / afr)
    power = air * CP_AIR * (float(row["before_inter_temp_f"]) -
                            float(row["air_temp_f"])) / BTU_MIN_PER_HP
    most = efficiency / 100 * exhaust * CP_EXHAUST * (inlet_f + 460) / BTU_MIN_PER_HP
    k = (GAMMA - 1) / GAMMA
    outlet = float(row["ambient_psia"]) + back_psi
    if power >= most:
        return {"exhaust_flow_lb_min": exhaust, "compressor_power_hp": power,
                "turbine_zone": "short"}
    ratio = (1 - power / most) ** (-1 / k)
    return {"exhaust_flow_lb_min": exhaust, "compressor_power_hp": power,
            "expansion_ratio": ratio, "emap_psi": ratio * outlet - float(row["ambient_psia"]),
            "drive_ratio": ratio * outlet / float(row["outlet_psia"]), "turbine_zone": "ok"}


class Balance(unittest.TestCase):
    def check(self, rows, afr, efficiency, inlet_f, back_psi):
        for row in rows:
            want = expected(row, afr, efficiency(float(row["rpm"])), inlet_f(float(row["rpm"])),
                            back_psi)
            for key, value in want.items():
                if isinstance(value, str):
                    self.assertEqual(row[key], value, (row["rpm"], key))
                else:
                    self.assertTrue(math.isclose(float(row[key]), value, rel_tol=1e-12),
                                    "%s at %s: %s, not %r" % (key, row["rpm"], row[key], value))
            self.assertEqual(row["wastegate_pct"], "")  # a wastegate needs a turbine map

    def test_egt_in_celsius_back_pressure_in_bar_and_a_curve_of_efficiency(self):
        rows = sweep(*ENGINE, "--turbine-eff", "2000:55,7000:70", "--egt-c", "850",
                     "--back-bar", "0.1")
        self.check(rows, 12, lambda rpm: 55 + (rpm - 2000) / 5000 * 15,
                   lambda rpm: 850 * 1.8 + 32, 0.1 * PSI_PER_BAR)
        self.assertTrue(all(r["turbine_zone"] == "ok" for r in rows))

    def test_twin_turbos_at_altitude_with_the_default_egt(self):
        rows = sweep(*ENGINE, "--turbos", "2", "--altitude-ft", "5000", "--turbine-eff", "62",
                     "--back-psi", "0.5")
        self.check(rows, 12, lambda rpm: 62, lambda rpm: 1600, 0.5)

    def test_a_turbine_short_of_power_reaches_less_boost_and_sets_the_threshold(self):
        # A weak turbine on cool exhaust: short where the boost is asked early.
        args = [*ENGINE, "--turbine-eff", "2000:3,7000:30", "--egt-f", "2000:700,7000:1500"]
        rows = sweep(*args)
        self.check(rows, 12, lambda rpm: 3 + (rpm - 2000) / 5000 * 27,
                   lambda rpm: 700 + (rpm - 2000) / 5000 * 800, 0)
        short = [r for r in rows if r["turbine_zone"] == "short"]
        self.assertTrue(short and short[-1] is not rows[-1])
        for row in short:
            reach = float(row["reachable_psi"])
            self.assertLess(reach, float(row["boost_psi"]))
            self.assertEqual(round(reach, 2), reach)
            at = [*args]
            at[at.index("--rpm") + 1] = row["rpm"]
            for boost, zone in ((reach, "ok"), (reach + 0.01, "short")):
                at[at.index("--psi") + 1] = repr(boost)
                self.assertEqual(sweep(*at)[0]["turbine_zone"], zone, (row["rpm"], boost))
        self.assertTrue(all(r["reachable_psi"] == "" for r in rows if r not in short))
        last_short = max(i for i, r in enumerate(rows) if r["turbine_zone"] == "short")
        threshold = rows[last_short + 1]["rpm"]
        table = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60).stdout
        self.assertIn("boost threshold: %s rpm\n" % threshold, table)
        js = subprocess.run([SWEEP, *args, "--json"], capture_output=True, text=True,
                            timeout=60).stdout
        self.assertIn('"boost_threshold_rpm": %s' % threshold, js)


class Faults(unittest.TestCase):
    def fault(self, *args):
        done = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, "")
        return done.stderr

    def test_each_bad_turbine_input_is_refused_with_why(self):
        no_afr = [a for a in ENGINE if a not in ("--afr", "12", "--bsfc", "0.55")]
        cases = [
            ([*no_afr, "--turbine-eff", "65"],
             "brenvik-sweep: --turbine-eff \"65\": the turbine needs --afr: the exhaust is "
             "the air and its fuel\n"),
            ([*ENGINE, "--egt-f", "1500"], "brenvik-sweep: --egt-f \"1500\": needs --turbine-eff\n"),
            ([*ENGINE, "--back-psi", "1"], "brenvik-sweep: --back-psi \"1\": needs --turbine-eff\n"),
            ([*ENGINE, "--turbine-eff", "65", "--egt-f", "2100"],
             "brenvik-sweep: --egt-f \"2100\": must be above -76 and at most 2000 F\n"),
            ([*ENGINE, "--turbine-eff", "65", "--egt-c", "20"],
             "brenvik-sweep: --egt-c \"20\": the turbine inlet must be hotter than the ambient "
             "air, at 2000 rpm\n"),
            ([*ENGINE, "--turbine-eff", "0"],
             "brenvik-sweep: --turbine-eff \"0\": must be above 0 and at most 100 %\n"),
            ([*ENGINE, "--turbine-eff", "65", "--back-bar", "-1"],
             "brenvik-sweep: --back-bar \"-1\": must be from 0 to 3.44738 bar\n"),
            ([*ENGINE, "--turbine-eff", "65", "--egt-f", "1500", "--egt-c", "800"],
             "brenvik-sweep: --egt-c \"800\": --egt-f already gives the turbine inlet "
             "temperature\n"),
        ]
        for args, message in cases:
            with self.subTest(message=message):
                self.assertEqual(self.fault(*args), message)


if __name__ == "__main__":
    unittest.main(verbosity=2)
