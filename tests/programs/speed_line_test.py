#!/usr/bin/env python3
"""brenvik-sweep --speed-line: one speed line of a map by itself. Measured lines give back
their own points; every other point is read back through bench_table_test's restatement
of the map's rules; a line held out of the table is predicted from the others. SWEEP
names the program; -v prints the held-out errors."""
import csv
import io
import math
import os
import subprocess
import sys
import tempfile
import unittest

from bench_table_test import COMPRESSOR, LB_MIN_PER_KG_S, OUR_PSIA, OUR_RANKINE, VNT, \
    read_compressor, reading

SWEEP = os.path.abspath(os.environ["SWEEP"])
# The example table's reference: 298 K and 1 bar (100 kPa), in R and psia.
TABLE_RANKINE = 298 * 1.8
TABLE_PSIA = 100000 * 0.0254 ** 2 / (0.45359237 * 9.80665)
# Aims for a line predicted from the others: ratio within 2 %, efficiency within 3 points;
# on the real table's lines between others, ratio within 2.5 %.
RATIO_AIM_PCT, EFFICIENCY_AIM_PTS, REAL_RATIO_AIM_PCT = 2, 3, 2.5
REAL_COMPRESSOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables",
                               "c316-compressor.txt")


def speed_line(*args):
    done = subprocess.run([SWEEP, *args, "--csv"], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return list(csv.DictReader(io.StringIO(done.stdout, newline="")))


def table_rows(path):
    with open(path) as f:
        return [line.split() for line in f if line.strip() and not line.startswith("%")]


def to_ours(flow_kg_s):
    """A flow of the table (kg/s at its reference) in lb/min at our reference."""
    return flow_kg_s * LB_MIN_PER_KG_S * math.sqrt(TABLE_RANKINE / OUR_RANKINE) * \
        OUR_PSIA / TABLE_PSIA


class CompressorLine(unittest.TestCase):
    def test_a_measured_line_gives_back_its_own_points(self):
        rows = table_rows(COMPRESSOR)
        for speed in sorted({float(r[0]) for r in rows}):
            with self.subTest(speed=speed):
                line = speed_line("--map", COMPRESSOR, "--speed-line", repr(speed))
                self.assertGreaterEqual(len(line), 20)
                measured = [(float(r[1]), float(r[2]), float(r[3]) * 100) for r in rows
                            if float(r[0]) == speed]
                printed = [(float(p["corrected_flow_kg_s"]), float(p["pressure_ratio"]),
                            float(p["efficiency_pct"])) for p in line
                           if p["reading"] == "measured"]
                self.assertEqual(len(printed), len(measured))
                for (wp, rp, ep), (wm, rm, em) in zip(printed, measured):
                    self.assertTrue(math.isclose(wp, wm, rel_tol=1e-12), (wp, wm))
                    self.assertEqual(rp, rm)
                    self.assertTrue(math.isclose(ep, em, rel_tol=1e-12), (ep, em))
                flows = [float(p["corrected_flow_kg_s"]) for p in line]
                self.assertEqual(flows, sorted(flows))  # surge end to choke end
                self.assertTrue(math.isclose(flows[0], measured[0][0], rel_tol=1e-12))
                self.assertTrue(math.isclose(flows[-1], measured[-1][0], rel_tol=1e-12))

    def test_between_and_beyond_the_lines_every_point_reads_back_at_the_speed(self):
        lines, limit = read_compressor(COMPRESSOR)
        for speed in (30000, 45000, 75000, 105000, 135000, 160000, 172500, limit):
            with self.subTest(speed=speed):
                line = speed_line("--map", COMPRESSOR, "--speed-line", repr(speed))
                self.assertGreaterEqual(len(line), 20)
                beyond = speed < min(lines) or speed > max(lines)
                for p in line:
                    want = reading(lines, to_ours(float(p["corrected_flow_kg_s"])),
                                   float(p["pressure_ratio"]), limit)
                    self.assertTrue(math.isclose(want["turbo_speed_rpm"], speed, rel_tol=1e-9),
                                    (p, want))
                    self.assertTrue(math.isclose(want["map_eff_pct"], float(p["efficiency_pct"]),
                                                 rel_tol=1e-9), (p, want))
                    self.assertEqual(want["map_reading"], p["reading"])
                    if beyond:
                        self.assertEqual(p["reading"], "extrapolated")
                    self.assertTrue(math.isclose(float(p["corrected_flow_lb_min"]),
                                                 float(p["corrected_flow_kg_s"]) * LB_MIN_PER_KG_S,
                                                 rel_tol=1e-15))

    def test_above_the_speed_limit_the_map_says_nothing(self):
        _, limit = read_compressor(COMPRESSOR)
        done = subprocess.run([SWEEP, "--map", COMPRESSOR, "--speed-line", repr(limit + 1000)],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, "")
        self.assertIn("the map says nothing at this speed", done.stderr)

    def held_out(self, table):
        """Each line of a table held out and predicted from the others: {speed: (worst
        ratio error %, worst efficiency error in points, measured flows compared)}."""
        with open(table) as f:
            text = f.read().splitlines()
        header = [line for line in text if line.startswith("%")]
        rows = table_rows(table)
        errors = {}
        with tempfile.TemporaryDirectory() as folder:
            for speed in sorted({float(r[0]) for r in rows}):
                path = os.path.join(folder, "held-out.txt")
                with open(path, "w") as f:
                    f.write("\n".join(header + ["\t".join(r) for r in rows
                                                if float(r[0]) != speed]) + "\n")
                done = subprocess.run([SWEEP, "--map", path, "--speed-line", repr(speed),
                                       "--csv"], capture_output=True, text=True, timeout=60)
                if "the map says nothing at this speed" in done.stderr:
                    continue  # a top line held out of a table that states no speed limit
                self.assertEqual(done.returncode, 0, done.stderr)
                line = [(float(p["corrected_flow_kg_s"]), float(p["pressure_ratio"]),
                         float(p["efficiency_pct"]))
                        for p in csv.DictReader(io.StringIO(done.stdout, newline=""))]
                ratio_error = efficiency_error = 0
                compared = 0
                for r in rows:
                    if float(r[0]) != speed:
                        continue
                    flow, ratio, efficiency = float(r[1]), float(r[2]), float(r[3]) * 100
                    for a, b in zip(line, line[1:]):
                        if a[0] <= flow <= b[0]:
                            t = (flow - a[0]) / (b[0] - a[0])
                            ratio_error = max(ratio_error,
                                              abs(a[1] + t * (b[1] - a[1]) - ratio) / ratio * 100)
                            efficiency_error = max(efficiency_error,
                                                   abs(a[2] + t * (b[2] - a[2]) - efficiency))
                            compared += 1
                            break
                errors[speed] = (ratio_error, efficiency_error, compared)
                if "-v" in sys.argv:
                    print("%s held out %6d rpm: ratio within %.2f %%, efficiency within %.2f "
                          "points at %d of its measured flows" % (
                              os.path.basename(table), speed, ratio_error, efficiency_error,
                              compared), file=sys.stderr)
        return errors

    def test_a_line_held_out_is_predicted_from_the_others(self):
        for speed, (ratio_error, efficiency_error, compared) in self.held_out(COMPRESSOR).items():
            with self.subTest(speed=speed):
                self.assertGreaterEqual(compared, 4)
                self.assertLessEqual(ratio_error, RATIO_AIM_PCT)
                self.assertLessEqual(efficiency_error, EFFICIENCY_AIM_PTS)

    def test_a_real_tables_lines_held_out(self):
        """The real table: its lowest line, read below the others by the low-speed loss,
        within the aims; the lines between within 2.5 % and 3 points. The line next to the
        top is printed with -v: at its choke end the lines around it say little."""
        errors = self.held_out(REAL_COMPRESSOR)
        speeds = sorted(errors)
        self.assertEqual(len(speeds), 6)  # all but the top line, above which it says nothing
        for speed in speeds[:-1]:
            ratio_error, efficiency_error, compared = errors[speed]
            with self.subTest(speed=speed):
                self.assertGreaterEqual(compared, 4)
                self.assertLessEqual(ratio_error,
                                     RATIO_AIM_PCT if speed == speeds[0] else REAL_RATIO_AIM_PCT)
                self.assertLessEqual(efficiency_error, EFFICIENCY_AIM_PTS)


class TurbineLine(unittest.TestCase):
    def test_a_turbine_line_over_its_measured_and_extended_ratios(self):
        rows = [r for r in table_rows(VNT) if r[0] == "0.8"]
        for speed in (50000, 65000, 80000, 90000):
            with self.subTest(speed=speed):
                line = speed_line("--turbine", VNT, "--vane", "0.8", "--speed-line", repr(speed))
                self.assertGreaterEqual(len(line), 20)
                ratios = [float(p["expansion_ratio"]) for p in line]
                self.assertEqual(ratios, sorted(ratios))
                measured = {(float(r[2]), float(r[3]), float(r[4]) * 100) for r in rows
                            if float(r[1]) == speed}
                got = {(float(p["expansion_ratio"]), float(p["corrected_flow_kg_s"]),
                        float(p["efficiency_pct"])) for p in line if p["reading"] == "measured"}
                self.assertEqual(len(got), len(measured))
                for (rg, wg, eg), (rm, wm, em) in zip(sorted(got), sorted(measured)):
                    self.assertEqual(rg, rm)
                    self.assertTrue(math.isclose(wg, wm, rel_tol=1e-12), (wg, wm))
                    self.assertTrue(math.isclose(eg, em, rel_tol=1e-12), (eg, em))
                kinds = {p["reading"] for p in line}
                # A measured line (the lowest and the highest here) is extended over its
                # neighbour's ratios; between the lines a ratio outside the region their
                # measured points span is extrapolated; beyond them every one is.
                self.assertEqual(kinds, {"extrapolated"} if speed > 80000 else
                                 {"measured", "interpolated", "extrapolated"}
                                 if speed in (50000, 80000) else {"interpolated", "extrapolated"})
                if speed in (50000, 80000):  # the neighbour's ratios as well as its own
                    other = {float(r[2]) for r in rows if float(r[1]) == 130000 - speed}
                    self.assertLessEqual(other, set(ratios))


class Faults(unittest.TestCase):
    def test_a_speed_line_reads_one_map_and_nothing_of_an_engine(self):
        cases = [
            ([], "--speed-line \"60000\": needs one --map or one --turbine"),
            (["--map", COMPRESSOR, "--turbine", VNT],
             "--speed-line \"60000\": needs one --map or one --turbine"),
            (["--map", COMPRESSOR, "--cc", "2000"],
             "--cc \"2000\": not read with --speed-line, which reads one map by itself"),
            (["--map", COMPRESSOR, "--vane", "0.8"], "--vane \"0.8\": needs --turbine"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                done = subprocess.run([SWEEP, *args, "--speed-line", "60000"],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                self.assertIn(message, done.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2, argv=[sys.argv[0]])
