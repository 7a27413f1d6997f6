#!/usr/bin/env python3
"""brenvik-sweep as a user runs it: good and bad invocations, the three output
formats read back with standard parsers, and the SVG plot. SWEEP names the program."""
import csv
import io
import json
import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

SWEEP = os.environ["SWEEP"]

EXAMPLE = ["--cc", "2000", "--rpm", "6000", "--ve", "90", "--bar", "1", "--temp-c", "25",
           "--turbo-eff", "70", "--inter-eff", "70", "--drop-bar", "0.1"]

COLUMNS = ["rpm", "displacement_cc", "displacement_ci", "displacement_cf", "cfm", "air_temp_f",
           "adiabatic_temp_f", "adiabatic_temp_c", "before_inter_temp_f",
           "before_inter_temp_c", "temp_drop_f", "temp_drop_c", "after_inter_temp_f",
           "after_inter_temp_c", "ai_density", "cfm_without_inter", "cfm_with_inter",
           "cfm_atmospheric", "f_density", "mass_flow_lb_min", "mass_flow_kg_min",
           "corrected_flow_lb_min"]

# The window shows these for the example; the last three follow from its intercooled
# flow (331.5351597910295 cfm) and 537 R by the stated formulas.
CFM_INTER = 331.5351597910295
MASS_LB = CFM_INTER * (14.7 * 144 / (53.35 * 537))
EXAMPLE_ROW = ["6000", "2000", "122.047", "0.0706293", "211.888", "77", "193.38", "89.6555",
               "243.257", "117.365", "116.38", "64.6555", "126.877", "52.7095", "1.13839",
               "291.232", "331.535", "190.699", "1.73852", "%g" % MASS_LB,
               "%g" % (MASS_LB * 0.45359237),
               "%g" % (MASS_LB * (537 / 545) ** 0.5 / (14.7 / 13.95))]


def run(*args):
    return subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=30)


def with_option(option, value):
    """The example with one option's value replaced, or the option removed (value None)."""
    args = list(EXAMPLE)
    i = args.index(option)
    if value is None:
        del args[i:i + 2]
    else:
        args[i + 1] = value
    return args


class GoodInvocations(unittest.TestCase):
    def csv_rows(self, *args):
        done = run(*args, "--csv")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        rows = list(csv.reader(io.StringIO(done.stdout)))
        self.assertEqual(rows[0], COLUMNS)
        return rows[1:]

    def test_window_example_row(self):
        self.assertEqual(self.csv_rows(*EXAMPLE), [EXAMPLE_ROW])

    def test_table_of_invocations(self):
        cases = [
            # (arguments, expected rpm column, a checked column, its expected values)
            (with_option("--rpm", "2000:7000:1000"), ["2000", "3000", "4000", "5000", "6000",
                                                      "7000"],
             "cfm", ["70.6293", "105.944", "141.259", "176.573", "211.888", "247.203"]),
            (with_option("--rpm", "1000:2000:300"), ["1000", "1300", "1600", "1900"],
             "air_temp_f", ["77"] * 4),
            (with_option("--rpm", "1500:1500:250"), ["1500"], "cfm", ["52.972"]),
            (with_option("--rpm", "1000:1001:0.5"), ["1000", "1000.5", "1001"], "displacement_cc",
             ["2000"] * 3),
            (["--ci", "122", "--rpm", "6000", "--ve", "85", "--ratio", "2", "--temp-f", "77",
              "--turbo-eff", "70", "--inter-eff", "60", "--drop-bar", "0.1"], ["6000"],
             "cfm_with_inter", ["304.372"]),
            (["--cf=0.0706293334", "--rpm=6000", "--ve=90", "--psi=14.7", "--temp-f=77",
              "--turbo-eff=70", "--inter-eff=70", "--drop-psi=1.47"], ["6000"], "cfm_with_inter",
             ["331.535"]),
            # No drop given: no loss, so the density factor is the temperature ratio alone.
            (with_option("--drop-bar", None), ["6000"], "ai_density", ["%g" % (703.2570094092777 / 586.8771028227833)]),
        ]
        for args, rpms, column, values in cases:
            with self.subTest(args=" ".join(args)):
                rows = self.csv_rows(*args)
                self.assertEqual([r[0] for r in rows], rpms)
                self.assertEqual([r[COLUMNS.index(column)] for r in rows], values)

    def test_ten_thousand_rows_is_the_limit(self):
        done = run(*with_option("--rpm", "1:10000:1"), "--csv")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(len(done.stdout.splitlines()), 10001)

    def test_table_is_aligned_with_a_header(self):
        done = run(*with_option("--rpm", "900:1100:100"))
        self.assertEqual(done.returncode, 0)
        lines = done.stdout.splitlines()
        self.assertEqual(lines[0].split(), COLUMNS)
        self.assertEqual(len(lines), 4)
        self.assertEqual(len({len(line) for line in lines}), 1)
        self.assertEqual(lines[1].split()[0], "900")
        # Right-aligned: every column ends at the same place on every line.
        ends = [i for i, ch in enumerate(lines[0]) if ch != " " and
                (i + 1 == len(lines[0]) or lines[0][i + 1] == " ")]
        for line in lines[1:]:
            self.assertTrue(all(line[i] != " " for i in ends))

    def test_json_parses_to_one_object_per_row(self):
        done = run(*with_option("--rpm", "2000:6000:2000"), "--json")
        self.assertEqual(done.returncode, 0)
        rows = json.loads(done.stdout)
        self.assertEqual(len(rows), 3)
        self.assertEqual(list(rows[2].keys()), COLUMNS)
        self.assertEqual([r["rpm"] for r in rows], [2000, 4000, 6000])
        self.assertEqual([str(r["cfm_with_inter"]) for r in rows[2:]], ["331.535"])

    def test_help_prints_usage_with_an_example(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn("Usage: brenvik-sweep", done.stdout)
        self.assertIn("Example:", done.stdout)
        example = done.stdout.split("Example:")[1].replace("\\\n", " ").split()
        self.assertEqual(example[0], "brenvik-sweep")


class SvgPlot(unittest.TestCase):
    def test_one_labelled_marker_per_row_with_axes(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "map.svg")
            done = run(*with_option("--rpm", "2000:7000:500"), "--svg", path)
            self.assertEqual(done.returncode, 0)
            self.assertEqual(len(done.stdout.splitlines()), 12)
            root = ET.parse(path).getroot()
            ns = {"s": "http://www.w3.org/2000/svg"}
            markers = root.findall(".//s:g[@class='marker']", ns)
            self.assertEqual(len(markers), 11)
            labels = [m.find("s:text", ns).text for m in markers]
            self.assertEqual(labels[0], "2000 rpm")
            self.assertEqual(labels[-1], "7000 rpm")
            texts = [t.text for t in root.iter("{http://www.w3.org/2000/svg}text")]
            self.assertIn("Corrected mass flow (lb/min)", texts)
            self.assertIn("Pressure ratio (outlet / inlet)", texts)
            # Markers move right with speed and sit on one pressure ratio.
            xs = [float(m.find("s:circle", ns).get("cx")) for m in markers]
            ys = {m.find("s:circle", ns).get("cy") for m in markers}
            self.assertEqual(xs, sorted(xs))
            self.assertEqual(len(ys), 1)


class BadInvocations(unittest.TestCase):
    def test_table_of_bad_invocations(self):
        cases = [
            (EXAMPLE + ["--foo", "1"], ["--foo"]),
            (EXAMPLE[:-1], ["--drop-bar", "missing"]),
            (with_option("--rpm", "1,5"), ["--rpm", '"1,5"']),
            (with_option("--rpm", "12abc"), ["--rpm", '"12abc"']),
            (with_option("--ve", ""), ["--ve", '""']),
            (with_option("--bar", "nan"), ["--bar", '"nan"']),
            (with_option("--bar", "inf"), ["--bar", '"inf"']),
            (with_option("--cc", "0x10"), ["--cc", '"0x10"']),
            (with_option("--cc", " 2000"), ["--cc", '" 2000"']),
            (EXAMPLE + ["--ci", "122"], ["--ci", '"122"', "--cc"]),
            (EXAMPLE + ["--ratio", "2"], ["--ratio", '"2"', "--bar"]),
            (EXAMPLE + ["--rpm", "5000"], ["--rpm", '"5000"', "twice"]),
            (with_option("--ve", None), ["--ve", "missing"]),
            (with_option("--cc", None), ["--cc", "--ci", "--cf", "missing"]),
            (with_option("--temp-c", None), ["--temp-f", "--temp-c"]),
            (with_option("--rpm", "1000:2000:0"), ["--rpm", '"1000:2000:0"']),
            (with_option("--rpm", "1000:2000:-100"), ["--rpm", '"1000:2000:-100"']),
            (with_option("--rpm", "3000:2000:100"), ["--rpm", '"3000:2000:100"']),
            (with_option("--rpm", "1:10001:1"), ["--rpm", '"1:10001:1"', "10000"]),
            (with_option("--rpm", "1000:2000"), ["--rpm", '"1000:2000"']),
            (with_option("--rpm", "0"), ["--rpm", '"0"']),
            (with_option("--rpm", "-6000"), ["--rpm", '"-6000"']),
            (with_option("--rpm", "-500:1000:500"), ["--rpm", '"-500:1000:500"']),
            (with_option("--cc", "0"), ["--cc", '"0"']),
            (with_option("--cc", "-2000"), ["--cc", '"-2000"']),
            (with_option("--ve", "0"), ["--ve", '"0"']),
            (with_option("--ve", "100.5"), ["--ve", '"100.5"']),
            (with_option("--turbo-eff", "-70"), ["--turbo-eff", '"-70"']),
            (with_option("--inter-eff", "101"), ["--inter-eff", '"101"']),
            (with_option("--bar", "-0.5"), ["--bar", '"-0.5"', "below 1"]),
            (["--ratio" if a == "--bar" else "0.99" if a == "1" else a for a in EXAMPLE],
             ["--ratio", '"0.99"', "below 1"]),
            (with_option("--temp-c", "-300"), ["--temp-c", '"-300"']),
            (EXAMPLE + ["--csv", "--json"], ["--json"]),
        ]
        for args, words in cases:
            with self.subTest(args=" ".join(args)):
                done = run(*args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, "")
                lines = done.stderr.splitlines()
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertTrue(lines[0].startswith("brenvik-sweep: "), lines[0])
                for word in words:
                    self.assertIn(word, lines[0])

    def test_svg_that_cannot_be_written_leaves_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            for target in [os.path.join(folder, "missing", "map.svg"), folder]:
                with self.subTest(target=target):
                    done = run(*EXAMPLE, "--svg", target)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stdout, "")
                    self.assertIn("--svg", done.stderr)
                    self.assertIn(target, done.stderr)
                    self.assertEqual(os.listdir(folder), [])

    def test_bad_input_writes_no_svg(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "map.svg")
            done = run(*with_option("--ve", "0"), "--svg", path)
            self.assertEqual(done.returncode, 2)
            self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
