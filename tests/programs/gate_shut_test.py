#!/usr/bin/env python3
"""brenvik-sweep's boost with the wastegate shut, on a real bench pair and the examples:
the first boost, up from the lowest the compressor map reads, at which the shut turbine
no longer drives the compressor (its balance restated by turbine_test at the boosts
below and above), the same whatever boost is asked, smooth in speed where the maps are,
the band above it where the turbine drives again, and a run with the gate held shut that
settles there. SWEEP names the program."""
import csv
import io
import json
import os
import re
import subprocess
import tempfile
import unittest

from turbine_test import EXAMPLES, expected_on_map, read_table

SWEEP = os.path.abspath(os.environ["SWEEP"])
REAL_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables")
REAL_TURBINE = os.path.join(REAL_TABLES, "gt35-vnt-turbine.txt")
AFR = 12
SHUT_COLUMNS = ("gate_shut_psi", "gate_shut_shaft_rpm", "gate_shut_limit", "gate_shut_reading",
                "gate_shut_again_from_psi", "gate_shut_again_to_psi")


def real(cc, psi, vane, rpm):
    """The real compressor and turbine tables of one turbo on an engine at full load."""
    return ["--cc", cc, "--rpm", rpm, "--ve", "95", "--psi", psi, "--temp-c", "25",
            "--turbo-eff", "map", "--inter-eff", "70", "--afr", str(AFR), "--bsfc", "0.55",
            "--map", os.path.join(REAL_TABLES, "c316-compressor.txt"),
            "--turbine", REAL_TURBINE, "--vane", vane]


def example(pair, rpm, psi="20"):
    compressor, turbine = pair
    return ["--cc", "2000", "--rpm", rpm, "--ve", "95", "--psi", psi, "--temp-c", "25",
            "--turbo-eff", "map", "--inter-eff", "70", "--afr", str(AFR), "--bsfc", "0.55",
            "--map", os.path.join(EXAMPLES, compressor),
            "--turbine", os.path.join(EXAMPLES, turbine[0]), *turbine[1:]]


def run(args):
    done = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, (args, done.stderr)
    return done.stdout


def rows_of(args):
    return list(csv.DictReader(io.StringIO(run(args + ["--csv"]))))


def asked_at(args, rpm, psi):
    """The row at one speed with another boost asked."""
    at = list(args)
    at[at.index("--rpm") + 1] = rpm
    at[at.index("--psi") + 1] = repr(psi)
    return rows_of(at)[0]


class WhateverIsAsked(unittest.TestCase):
    def test_the_same_speed_gives_the_same_gate_shut_boost(self):
        """3.0 litres on the real pair, 2800 to 3600 rpm: asked 10, 17.5 or 30 psi, the
        turbo with its gate shut makes the same boost."""
        tables = [[{c: r.get(c) for c in SHUT_COLUMNS}
                   for r in rows_of(real("3000", psi, "80", "2800:3600:50"))]
                  for psi in ("10", "17.5", "30")]
        self.assertTrue(all(r["gate_shut_psi"] for r in tables[0]))
        self.assertEqual(tables[0], tables[1])
        self.assertEqual(tables[0], tables[2])


class FirstBoostItCannotDrive(unittest.TestCase):
    def restated_zone(self, args, rpm, psi, vane):
        """The turbine's zone with the row asked at another boost, by turbine_test's
        restatement of the balance."""
        there = asked_at(args, rpm, psi)
        self.assertNotEqual(there["map_reading"], "outside", psi)
        return expected_on_map(there, REAL_TURBINE, AFR, float(there["turbine_inlet_f"]), 0,
                               read_table(REAL_TURBINE, vane))["turbine_zone"]

    def check_row(self, args, row, vane):
        """Below the gate-shut boost the shut turbine drives every boost asked (restated
        at a quarter of the scan's steps and the last one); 0.02 psi above it, not."""
        shut = float(row["gate_shut_psi"])

        def zone(psi):
            return self.restated_zone(args, row["rpm"], psi, vane)
        below = [k * 0.25 for k in range(1, int(shut / 0.25) + 1) if k * 0.25 < shut]
        for psi in below[1::4] + below[-1:]:
            with self.subTest(rpm=row["rpm"], psi=psi):
                self.assertNotEqual(zone(psi), "short")
        self.assertEqual(zone(round(shut + 0.02, 2)), "short")

    def test_below_it_the_shut_turbine_drives_every_boost(self):
        args = real("3000", "17.5", "60", "2300:2500:100")
        rows = rows_of(args)
        self.assertEqual([r["gate_shut_limit"] for r in rows], ["turbine"] * 3)
        for row in rows:
            self.check_row(args, row, 60.0)

    def test_a_band_above_where_it_drives_again_is_named(self):
        """2.0 litres, vanes at 40, 3000 rpm: the shut turbine falls just short of the
        compressor at its gate-shut boost and drives it again from a little higher up."""
        args = real("2000", "20", "40", "3000")
        row = rows_of(args)[0]
        self.check_row(args, row, 40.0)
        low, high = float(row["gate_shut_again_from_psi"]), float(row["gate_shut_again_to_psi"])
        self.assertLess(float(row["gate_shut_psi"]), low)
        self.assertLess(low, high)

        def short(psi):
            return self.restated_zone(args, "3000", psi, 40.0) == "short"
        self.assertFalse(short(low))
        self.assertFalse(short(high))
        self.assertTrue(short(low - 0.25))  # the step below the band
        self.assertIn("\nat 3000 rpm the turbine with its gate shut drives the compressor "
                      "again from %.2f to %.2f psi\n" % (low, high), run(args))


class SmoothInSpeed(unittest.TestCase):
    def test_where_the_maps_are_smooth_it_moves_at_most_2_psi_per_50_rpm(self):
        cases = {
            "digitized pair": example(("small-compressor.csv", ("turbine.csv",)),
                                      "1500:7000:50"),
            "bench pair": example(("bench-compressor.txt", ("vnt-turbine.txt", "--vane", "0.8")),
                                  "1500:7000:50"),
            "real pair, 3.0 L, vanes 20": real("3000", "20", "20", "1500:7000:50"),
            "real pair, 2.0 L, vanes 100": real("2000", "20", "100", "1500:7000:50"),
        }
        for name, args in cases.items():
            rows = rows_of(args)
            shut = [float(r["gate_shut_psi"]) for r in rows]
            steps = [abs(b - a) for a, b in zip(shut, shut[1:])]
            with self.subTest(name):
                self.assertLessEqual(max(steps), 2, [r["rpm"] for r, s in zip(rows[1:], steps)
                                                     if s > 2])
                self.assertGreater(max(shut), min(shut) + 5)  # it does move with speed


class GateHeldShut(unittest.TestCase):
    def test_a_step_with_a_spring_gate_above_it_settles_at_the_gate_shut_boost(self):
        """The real pair, whose table gives the rotor's inertia: a spring-only gate that
        opens far above the boost the turbine can make stays shut, and the boost settles
        within 2 % of the gate-shut boost."""
        for cc, vane, rpm in (("3000", "80", "3000"), ("2000", "60", "3500")):
            args = real(cc, "45", vane, rpm)
            row = rows_of(args)[0]
            self.assertEqual(row["gate_shut_limit"], "turbine")
            with tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "spool.csv")
                # The exhaust's wall left out: its lag would hold the end short of the row.
                run(args + ["--spool-at", rpm, "--gate-spring-psi", "60", "--spool-csv", path,
                            "--exhaust-wall-kg", "0"])
                with open(path, newline="") as f:
                    steps = list(csv.DictReader(f))
            with self.subTest(cc=cc, vane=vane):
                self.assertEqual(steps[-1]["wastegate_pct"], "0")
                self.assertAlmostEqual(float(steps[-1]["boost_psi"]) / float(row["gate_shut_psi"]),
                                       1, delta=0.02)


class MarkedWhereExtrapolated(unittest.TestCase):
    def test_a_gate_shut_boost_read_by_the_extension_rules_is_marked(self):
        """2.0 litres on the real pair: the gate-shut boost climbs to where the compressor
        table ends. The table states no speed limit, so no line is moved above its top
        one: no gate-shut ratio lies beyond the highest measured (4.1153); every reading
        by the extension rules is marked in the table, and only those."""
        args = real("2000", "20", "20", "2000:7000:250")
        rows = rows_of(args)
        with open(os.path.join(REAL_TABLES, "c316-compressor.txt")) as f:
            top = max(float(line.split()[2]) for line in f if line[:1].isdigit())
        table = run(args).splitlines()
        # Right-aligned columns: each cell ends where its name does.
        ends = {m.group(): m.end() for m in re.finditer(r"\S+(?: \S+)*", table[0])}
        shown = [line[:ends["shut"]].split()[-1] for line in table[1:] if line[:1].isdigit()]
        for row, cell in zip(rows, shown):
            ratio = (float(row["gate_shut_psi"]) + float(row["ambient_psia"])) / float(
                row["inlet_psia"])
            with self.subTest(rpm=row["rpm"]):
                self.assertLessEqual(ratio, top * (1 + 1e-3))
                self.assertEqual(cell.endswith("~"), row["gate_shut_reading"] == "extrapolated")
        readings = {r["gate_shut_reading"] for r in rows}
        self.assertIn("extrapolated", readings)
        self.assertIn("map", {r["gate_shut_limit"] for r in rows})


class MarksExplained(unittest.TestCase):
    def test_a_table_whose_turbine_figures_alone_carry_the_mark_explains_it(self):
        """The maker's gridded turbine map (no reference of its own: the compressor's) at
        3.0 litres: the compressor reads between its lines, the gate-shut boost beyond the
        turbine's; the mark is explained under the rows."""
        args = real("3000", "15", "0.4", "2000:3000:500")
        args[args.index(REAL_TURBINE)] = os.path.join(REAL_TABLES, "t322-grid-turbine.txt")
        table = run(args + ["--turbine-reference", "298 K, 100000Pa"]).splitlines()
        rows = [line for line in table[1:] if line[:1].isdigit()]
        self.assertTrue(any("~" in line for line in rows))
        self.assertIn("~ read beyond the measured speed lines by the map's extension rules",
                      table)


if __name__ == "__main__":
    unittest.main()
