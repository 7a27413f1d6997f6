#!/usr/bin/env python3
"""brenvik-sweep as a user runs it: good and bad invocations, the three output
formats read back with standard parsers, and the SVG plot. SWEEP names the program."""
import csv
import io
import json
import re
import math
import os
import subprocess
import tempfile
import unittest
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "figures"))
import model_figures  # noqa: E402

SWEEP = os.path.abspath(os.environ["SWEEP"])

# The window's example, its boost of 1 (calculator) bar and loss of 0.1 given in psi.
EXAMPLE = ["--cc", "2000", "--rpm", "6000", "--ve", "90", "--psi", "14.7", "--temp-c", "25",
           "--turbo-eff", "70", "--inter-eff", "70", "--drop-psi", "1.47"]
# The sweep's bar is 100 kPa; a psi is a pound-force (0.45359237 kg x 9.80665 m/s2) on
# a square inch (0.0254 m).
PSI_PER_BAR = 100000 * 0.0254 ** 2 / (0.45359237 * 9.80665)

COLUMNS = ["rpm", "displacement_cc", "displacement_ci", "displacement_cf", "cfm", "air_temp_f",
           "adiabatic_temp_f", "adiabatic_temp_c", "before_inter_temp_f",
           "before_inter_temp_c", "temp_drop_f", "temp_drop_c", "after_inter_temp_f",
           "after_inter_temp_c", "ai_density", "cfm_without_inter", "cfm_with_inter",
           "cfm_atmospheric", "f_density", "mass_flow_lb_min", "mass_flow_kg_min",
           "corrected_flow_lb_min", "ve_pct", "turbo_eff_pct", "inter_eff_pct", "boost_psi",
           "boost_bar", "pressure_ratio", "ambient_psia", "inlet_psia", "outlet_psia",
           "manifold_psia", "engine_mass_flow_lb_min"]
POWER_COLUMNS = ["power_hp", "power_kw"]
TABLE_HEADER = ["rpm", "psi", "PR", "VE%", "comp F", "ic F", "lb/min", "corr"]

# The window shows these for the example (kept once, in worked_example.tsv); the flows
# follow from its intercooled flow (from the Python restatement of the model) and 537 R
# by the stated formulas.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "figures", "worked_example.tsv"),
          encoding="utf-8") as example_file:
    WINDOW_TEXTS = [line.split("\t")[1] for line in example_file.read().splitlines() if line]
CFM_INTER = model_figures.model(2000 / 28316.846592, 6000, 90, 2, model_figures.setC(25), 70,
                                70, 0.1)["cfmInter"]
MASS_LB = CFM_INTER * (14.7 * 144 / (53.35 * 537))
EXAMPLE_ROW = ["6000"] + WINDOW_TEXTS + [
    "%g" % MASS_LB, "%g" % (MASS_LB * 0.45359237),
    "%g" % (MASS_LB * (537 / 545) ** 0.5 / (14.7 / 13.95)),
    "90", "70", "70", "14.7", "%g" % (14.7 / PSI_PER_BAR), "2", "14.7", "14.7", "29.4",
    "27.93", "%g" % MASS_LB]


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def shown(cell):
    """A CSV cell as the window shows the number: six significant digits. CSV keeps
    every digit; the same double printed with %g is the window's text."""
    try:
        return "%g" % float(cell)
    except ValueError:
        return cell


def read_csv(text):
    """CSV rows, their numbers as the window shows them."""
    rows = list(csv.reader(io.StringIO(text, newline="")))
    return [rows[0]] + [[shown(c) for c in row] for row in rows[1:]]


def cfm(cc, rpm):
    """A four-stroke engine's swept flow: half its displacement each revolution, in cfm."""
    return "%g" % (rpm * (cc / 28316.846592) * 0.5)


def run(*args, cwd=None):
    return subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=30, cwd=cwd)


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
    def csv_rows(self, *args, columns=COLUMNS):
        done = run(*args, "--csv")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        rows = read_csv(done.stdout)
        self.assertEqual(rows[0], columns)
        return rows[1:]

    def test_window_example_row(self):
        self.assertEqual(self.csv_rows(*EXAMPLE), [EXAMPLE_ROW])

    def test_table_of_invocations(self):
        cases = [
            # (arguments, expected rpm column, a checked column, its expected values)
            (with_option("--rpm", "2000:7000:1000"), ["2000", "3000", "4000", "5000", "6000",
                                                      "7000"],
             "cfm", [cfm(2000, rpm) for rpm in range(2000, 7001, 1000)]),
            (with_option("--rpm", "1000:2000:300"), ["1000", "1300", "1600", "1900"],
             "air_temp_f", ["77"] * 4),
            (with_option("--rpm", "1500:1500:250"), ["1500"], "cfm", [cfm(2000, 1500)]),
            (with_option("--rpm", "1000:1001:0.5"), ["1000", "1000.5", "1001"], "displacement_cc",
             ["2000"] * 3),
            (["--ci", "122", "--rpm", "6000", "--ve", "85", "--ratio", "2", "--temp-f", "77",
              "--turbo-eff", "70", "--inter-eff", "60", "--drop-psi", "1.47"], ["6000"],
             "cfm_with_inter", ["%g" % model_figures.worked_example()["cfmInter"]]),
            (["--cf=0.0706293334", "--rpm=6000", "--ve=90", "--psi=14.7", "--temp-f=77",
              "--turbo-eff=70", "--inter-eff=70", "--drop-psi=1.47"], ["6000"], "cfm_with_inter",
             ["%g" % CFM_INTER]),
            # No drop given: no loss, so the density factor is the temperature ratio alone.
            (with_option("--drop-psi", None), ["6000"], "ai_density",
             ["%g" % (703.2570094092777 / 586.8771028227833)]),
            # The sweep's bar is 100 kPa.
            (with_option("--psi", None) + ["--bar", "1"], ["6000"], "boost_psi",
             ["%g" % PSI_PER_BAR]),
            (with_option("--drop-psi", None) + ["--drop-bar", "0.1"], ["6000"], "manifold_psia",
             ["%g" % (29.4 - 0.1 * PSI_PER_BAR)]),
            (EXAMPLE + ["--inlet-loss-bar", "0.02"], ["6000"], "inlet_psia",
             ["%g" % (14.7 - 0.02 * PSI_PER_BAR)]),
        ]
        for args, rpms, column, values in cases:
            with self.subTest(args=" ".join(args)):
                rows = self.csv_rows(*args)
                self.assertEqual([r[0] for r in rows], rpms)
                self.assertEqual([r[COLUMNS.index(column)] for r in rows], values)

    def test_csv_keeps_every_digit(self):
        done = run(*EXAMPLE, "--csv")
        rows = list(csv.reader(io.StringIO(done.stdout, newline="")))
        row = dict(zip(rows[0], rows[1]))
        # The very doubles of the restated model, and the shortest text for each.
        model = model_figures.model(2000 / 28316.846592, 6000, 90, 2, model_figures.setC(25),
                                    70, 70, 0.1)
        self.assertEqual(float(row["cfm_with_inter"]), model["cfmInter"])
        self.assertEqual(float(row["before_inter_temp_f"]), model["before.f"])
        self.assertEqual(float(row["f_density"]), model["final_density"])
        for name, cell in row.items():
            self.assertEqual(repr(float(cell)).removesuffix(".0"), cell, name)

    def test_the_table_shows_fixed_decimals(self):
        args = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92",
                "--psi", "2500:5,4000:18,7000:16", "--temp-c", "25", "--turbo-eff", "72",
                "--inter-eff", "70", "--drop-psi", "1.5", "--afr", "12.5", "--bsfc", "0.55",
                "--map", SMALL]
        table = run(*args, "--all")
        self.assertEqual(table.returncode, 0, table.stderr)
        lines = table.stdout.splitlines()
        # Right-aligned columns: each ends where its name ends in the header.
        ends = [m.end() for m in re.finditer(r"\S+", lines[0])]
        starts = [0] + ends[:-1]
        names = lines[0].split()
        exact = list(csv.DictReader(io.StringIO(run(*args, "--csv").stdout, newline="")))
        footnotes = lines[1 + len(exact):]
        self.assertEqual([f[:2] for f in footnotes], ["~ "])  # shaft speeds read in surge
        # The decimals a tuner reads, for the columns of the default table.
        decimals = {"boost_psi": 1, "pressure_ratio": 2, "ve_pct": 1, "before_inter_temp_f": 0,
                    "after_inter_temp_f": 0, "mass_flow_lb_min": 2, "corrected_flow_lb_min": 2,
                    "power_hp": 0, "power_kw": 0, "surge_margin_pct": 1, "map_eff_pct": 1}
        checked = 0
        for line, row in zip(lines[1:], exact):
            cells = {n: line[s:e].strip() for n, s, e in zip(names, starts, ends)}
            for name, places in decimals.items():
                if row[name]:
                    self.assertEqual(cells[name], "%.*f" % (places, float(row[name])), name)
                    checked += 1
            if row["turbo_speed_rpm"]:
                hundreds = math.floor(float(row["turbo_speed_rpm"]) / 100 + 0.5) * 100
                extrapolated = "~" if row["map_reading"] == "extrapolated" else ""
                self.assertEqual(cells["turbo_speed_rpm"], "%d%s" % (hundreds, extrapolated))
                checked += 1
        self.assertGreater(checked, 100)

    def test_metric_units_in_the_table_and_the_picture(self):
        args = ["--cc", "2000", "--rpm", "2000:7000:1000", "--ve", "90", "--psi", "15",
                "--temp-c", "25", "--turbo-eff", "72", "--inter-eff", "70", "--afr", "12.5",
                "--bsfc", "0.55", "--map", SMALL]
        metric = run(*args, "--units", "metric")
        self.assertEqual(metric.returncode, 0, metric.stderr)
        lines = metric.stdout.splitlines()
        self.assertEqual([h.strip() for h in lines[0].split("  ") if h.strip()],
                         ["rpm", "bar", "PR", "VE%", "comp C", "ic C", "kg/min", "corr kg/s", "kW",
                          "zone", "surge%", "eff%", "shaft rpm", "limit"])
        exact = list(csv.DictReader(io.StringIO(run(*args, "--csv").stdout, newline="")))
        for line, row in zip(lines[1:], exact):
            cells = line.split()
            self.assertEqual(cells[1], "%.2f" % (15 / PSI_PER_BAR))
            self.assertEqual(cells[4], "%.0f" % float(row["before_inter_temp_c"]))
            self.assertEqual(cells[6], "%.2f" % float(row["mass_flow_kg_min"]))
            # kg/s from lb/min by the pound's definition.
            self.assertEqual(cells[7], "%.3f" % (float(row["corrected_flow_lb_min"]) *
                                                 0.45359237 / 60))
            self.assertEqual(cells[8], "%.0f" % float(row["power_kw"]))
        # CSV keeps its named columns whatever the units.
        self.assertEqual(run(*args, "--units", "metric", "--csv").stdout,
                         run(*args, "--csv").stdout)
        with tempfile.TemporaryDirectory() as folder:
            paths = {u: os.path.join(folder, u + ".svg") for u in ["us", "metric"]}
            for units, path in paths.items():
                self.assertEqual(run(*args, "--units", units, "--svg", path).returncode, 0)
            texts = {u: [t.text for t in ET.parse(p).getroot().iter(
                "{http://www.w3.org/2000/svg}text")] for u, p in paths.items()}
        self.assertIn("Corrected mass flow (kg/s at 302.8 K, 96.18 kPa)", texts["metric"])
        self.assertIn("Corrected mass flow (lb/min at 545.0 R, 13.95 psia)", texts["us"])
        done = run(*args, "--units", "si")
        self.assertEqual(done.returncode, 2)
        self.assertIn('--units "si": must be us or metric', done.stderr)

    def test_ten_thousand_rows_is_the_limit(self):
        done = run(*with_option("--rpm", "1:10000:1"), "--csv")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(len(done.stdout.splitlines()), 10001)

    def test_table_is_aligned_with_a_header(self):
        done = run(*with_option("--rpm", "900:1100:100"), "--all")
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
        # Every digit: the very double of the restated model.
        self.assertEqual([r["cfm_with_inter"] for r in rows[2:]], [CFM_INTER])

    def test_default_table_holds_the_tuners_columns_in_120_characters(self):
        args = ["--cc", "2000", "--rpm", "1000:10000:250", "--ve", "2000:85,4500:98,7000:92",
                "--psi", "2500:5,4000:18,7000:16", "--temp-c", "25", "--turbo-eff", "72",
                "--inter-eff", "70", "--drop-psi", "1.5", "--afr", "12.5", "--bsfc", "0.55"]
        done = run(*args)
        self.assertEqual(done.returncode, 0)
        lines = done.stdout.splitlines()
        self.assertEqual([h.strip() for h in lines[0].split("  ") if h.strip()],
                         TABLE_HEADER + ["hp"])
        self.assertLessEqual(max(len(line) for line in lines), 120)
        target = run(*args[:6], "--target-hp", "250", *args[8:])
        self.assertEqual(target.returncode, 0, target.stderr)
        self.assertLessEqual(max(len(line) for line in target.stdout.splitlines()), 120)

    def test_help_prints_usage_whose_examples_run(self):
        done = run("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn("Usage: brenvik-sweep", done.stdout)
        examples = done.stdout.split("Examples:")[1].split("\n\n")[0].replace("\\\n", " ")
        commands = [line.split() for line in examples.splitlines() if line.strip()]
        self.assertGreaterEqual(len(commands), 3)
        with tempfile.TemporaryDirectory() as folder:
            for words in commands:
                self.assertEqual(words[0], "brenvik-sweep")
                args = [os.path.join(folder, w) if w.endswith(".svg") else w for w in words[1:]]
                with self.subTest(example=" ".join(words)):
                    example = run(*args, cwd=ROOT)  # examples name the example maps
                    self.assertEqual((example.returncode, example.stderr), (0, ""))

    def test_version_and_no_arguments(self):
        done = run("--version")
        self.assertEqual((done.returncode, done.stdout), (0, "brenvik-sweep 1.0.0\n"))
        bare = run()
        self.assertEqual(bare.returncode, 2)
        self.assertEqual(bare.stdout, "")
        self.assertIn("Usage: brenvik-sweep", bare.stderr)


def column(rows, name, columns=COLUMNS):
    return [r[columns.index(name)] for r in rows]


class Matching(unittest.TestCase):
    """Curves, altitude, power and twin turbos, read back from the CSV."""

    def csv(self, *args):
        done = run(*args, "--csv")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        rows = read_csv(done.stdout)
        return rows[0], rows[1:]

    def test_curves_are_read_at_each_speed(self):
        args = with_option("--rpm", "1000:8000:1000")
        args[args.index("--ve") + 1] = "2000:85,4500:98,7000:92"
        args[args.index("--psi") + 1] = "2000:2.94,4000:17.64"
        header, rows = self.csv(*args)
        self.assertEqual(column(rows, "ve_pct", header),
                         ["85", "85", "90.2", "95.4", "96.8", "94.4", "92", "92"])
        self.assertEqual(column(rows, "boost_psi", header),
                         ["2.94", "2.94", "10.29", "17.64", "17.64", "17.64", "17.64", "17.64"])
        self.assertEqual(column(rows, "pressure_ratio", header),
                         ["1.2", "1.2", "1.7", "2.2", "2.2", "2.2", "2.2", "2.2"])

    def test_altitude_in_metres_feet_and_barometer_agree(self):
        by_feet = self.csv(*EXAMPLE, "--altitude-ft", "5000")[1]
        by_metres = self.csv(*EXAMPLE, "--altitude-m", "1524")[1]
        # The standard atmosphere at 5000 ft.
        pa = 14.7 * (1 - 6.87535e-6 * 5000) ** 5.25588
        by_psi = self.csv(*EXAMPLE, "--baro-psi", repr(pa))[1]
        self.assertEqual(by_feet, by_metres)
        self.assertEqual(by_feet, by_psi)
        self.assertEqual(column(by_feet, "ambient_psia"), ["%g" % pa])
        # 14.7 psi of boost over the ambient pressure.
        self.assertEqual(column(by_feet, "pressure_ratio"), ["%g" % ((pa + 14.7) / pa)])
        inhg = self.csv(*EXAMPLE, "--baro-inhg", "29.92")[1]
        # A conventional inch of mercury is 3386.389 Pa.
        self.assertEqual(column(inhg, "ambient_psia"),
                         ["%g" % (29.92 * 3386.389 / 100000 * PSI_PER_BAR)])

    def test_boost_at_the_manifold_adds_the_intercoolers_loss_at_the_compressor(self):
        # 20 psi logged in the manifold behind a 1.5 psi loss: the compressor makes 21.5.
        args = with_option("--psi", "20")
        args[args.index("--drop-psi") + 1] = "1.5"
        header, at_manifold = self.csv(*args, "--boost-at", "manifold")
        self.assertEqual(column(at_manifold, "boost_psi", header), ["21.5"])
        self.assertEqual(column(at_manifold, "manifold_psia", header), ["%g" % (14.7 + 20)])
        self.assertEqual(column(at_manifold, "pressure_ratio", header),
                         ["%g" % ((14.7 + 21.5) / 14.7)])
        # Every other figure is that of 21.5 psi at the outlet, the default.
        args[args.index("--psi") + 1] = "21.5"
        self.assertEqual(self.csv(*args)[1], at_manifold)
        self.assertEqual(self.csv(*args, "--boost-at", "outlet")[1], at_manifold)
        for extra, words in [(["--boost-at", "inlet"], '"inlet": must be outlet or manifold'),
                             (["--boost-at", "manifold", "--ratio", "2"], "--psi already"),
                             ]:
            done = run(*args, *extra)
            self.assertEqual(done.returncode, 2)
            self.assertIn(words, done.stderr)
        ratio = ["--ratio" if a == "--psi" else "2.4" if a == "21.5" else a for a in args]
        done = run(*ratio, "--boost-at", "manifold")
        self.assertEqual(done.returncode, 2)
        self.assertIn("a pressure ratio is the compressor's own", done.stderr)

    def test_no_intercooler_when_its_efficiency_is_left_out(self):
        args = with_option("--inter-eff", None)
        args = args[:args.index("--drop-psi")]
        header, rows = self.csv(*args)
        self.assertEqual(column(rows, "inter_eff_pct", header), ["0"])
        self.assertEqual(column(rows, "after_inter_temp_f", header),
                         column(rows, "before_inter_temp_f", header))

    def test_power_from_the_air_and_twin_turbos(self):
        header, one = self.csv(*EXAMPLE, "--afr", "12.5", "--bsfc", "0.55")
        self.assertEqual(header, COLUMNS + POWER_COLUMNS)
        engine_flow = float(column(one, "engine_mass_flow_lb_min", header)[0])
        hp = float(column(one, "power_hp", header)[0])
        self.assertAlmostEqual(hp / (engine_flow * 60 / (12.5 * 0.55)), 1, delta=1e-5)
        # A mechanical horsepower is 550 ft lbf/s: 550 x 0.3048 x 0.45359237 x 9.80665 W.
        self.assertAlmostEqual(float(column(one, "power_kw", header)[0]) /
                               (hp * 550 * 0.3048 * 0.45359237 * 9.80665 / 1000),
                               1, delta=1e-5)
        _, two = self.csv(*EXAMPLE, "--afr", "12.5", "--bsfc", "0.55", "--turbos", "2")
        for name in ["mass_flow_lb_min", "corrected_flow_lb_min"]:
            self.assertAlmostEqual(float(column(two, name, header)[0]) * 2,
                                   float(column(one, name, header)[0]), delta=1e-4)
        self.assertEqual(column(two, "power_hp", header), column(one, "power_hp", header))

    def test_target_power_boost_fed_forward_gives_the_target(self):
        target = ["--cc", "2000", "--rpm", "3000:7000:1000", "--ve", "2000:85,4500:98,7000:92",
                  "--temp-c", "30", "--turbo-eff", "72", "--inter-eff", "75", "--drop-psi", "1",
                  "--altitude-ft", "5000", "--inlet-loss-psi", "0.5", "--afr", "12.5",
                  "--bsfc", "0.55"]
        header, rows = self.csv(*target, "--target-hp", "220")
        self.assertEqual(header, COLUMNS + POWER_COLUMNS + ["target"])
        self.assertEqual(column(rows, "target", header), ["reached"] * 5)
        for row in rows:
            boost = row[header.index("boost_psi")]
            rpm = row[0]
            args = list(target)
            args[args.index("--rpm") + 1] = rpm
            h, fed = self.csv(*args, "--psi", boost)
            with self.subTest(rpm=rpm):
                self.assertAlmostEqual(float(fed[0][h.index("power_hp")]) / 220, 1, delta=1e-4)

    def test_an_unreachable_speed_says_so_and_the_run_succeeds(self):
        args = ["--cc", "1000", "--rpm", "2000:6000:2000", "--ve", "90", "--temp-c", "25",
                "--turbo-eff", "70", "--afr", "12.5", "--bsfc", "0.55", "--target-kw", "120"]
        header, rows = self.csv(*args)
        self.assertEqual(column(rows, "target", header),
                         ["unreachable", "unreachable", "reached"])
        self.assertEqual(column(rows, "boost_psi", header)[:2], ["", ""])
        done = run(*args, "--json")
        self.assertEqual(done.returncode, 0)
        objects = json.loads(done.stdout)
        self.assertIsNone(objects[0]["boost_psi"])
        self.assertIsNone(objects[0]["power_hp"])
        self.assertEqual(objects[0]["target"], "unreachable")
        self.assertAlmostEqual(objects[2]["power_kw"], 120, delta=0.01)
        table = run(*args)
        self.assertEqual(table.returncode, 0)
        self.assertEqual(table.stdout.splitlines()[1].split()[:2], ["2000", "unreachable"])


EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
LARGE = os.path.join(EXAMPLES, "large-compressor.csv")
SMALL = os.path.join(EXAMPLES, "small-compressor.csv")
MAP_COLUMNS = ["map", "map_zone", "surge_margin_pct", "map_eff_pct", "turbo_speed_rpm",
               "map_note", "map_reading", "map_corrected_flow_lb_min",
               "map_corrected_flow_kg_s", "limit"]
ENGINE = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92",
          "--psi", "2500:5,4000:18,7000:16", "--temp-c", "25", "--inter-eff", "70",
          "--drop-psi", "1.5"]


def read_map_rows(path):
    """(curve, flow, ratio) rows of a map in this program's format."""
    with open(path) as f:
        lines = [l for l in f.read().splitlines() if l and not l.startswith("#")]
    return [(c, float(x), float(y)) for c, x, y in csv.reader(lines[1:])]


def digitizer_export(rows):
    """The plot digitizer's "export all datasets" layout of the same curves."""
    names = []
    for c, _, _ in rows:
        if c not in names:
            names.append(c)
    points = {n: [(x, y) for c, x, y in rows if c == n] for n in names}
    lines = [",".join(f"{n}," for n in names), ",".join(["X,Y"] * len(names))]
    for i in range(max(len(p) for p in points.values())):
        cells = []
        for n in names:
            cells += ([repr(points[n][i][0]), repr(points[n][i][1])] if i < len(points[n])
                      else ["", ""])
        lines.append(",".join(cells))
    return "\n".join(lines) + "\n"


class CompressorMaps(unittest.TestCase):
    def csv(self, *args):
        done = run(*args, "--csv")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        rows = read_csv(done.stdout)
        return rows[0], rows[1:]

    def test_every_row_gains_zone_margin_shaft_speed_and_the_efficiency_used(self):
        header, rows = self.csv(*ENGINE, "--turbo-eff", "map", "--map", SMALL)
        self.assertEqual(header, COLUMNS + MAP_COLUMNS)
        self.assertEqual(len(rows), 11)
        zones = column(rows, "map_zone", header)
        self.assertTrue(set(zones) <= {"ok", "surge", "choke", "overspeed", "off-map"})
        self.assertIn("ok", zones)
        for row in rows:
            with self.subTest(rpm=row[0]):
                self.assertNotEqual(row[header.index("surge_margin_pct")], "")
                self.assertNotEqual(row[header.index("turbo_eff_pct")], "")
                note = row[header.index("map_note")]
                self.assertIn(note, ["", "lowest island used"])
                if row[header.index("map_eff_pct")]:
                    self.assertAlmostEqual(float(row[header.index("map_eff_pct")]),
                                           float(row[header.index("turbo_eff_pct")]),
                                           delta=0.011)
                else:
                    self.assertEqual(note, "lowest island used")
                    self.assertEqual(row[header.index("turbo_eff_pct")], "60")
        self.assertTrue(any(column(rows, "turbo_speed_rpm", header)))

    def test_two_maps_are_ranked_with_the_one_that_fits_first(self):
        args = [*ENGINE, "--turbo-eff", "72", "--map", LARGE, "--map", SMALL]
        with tempfile.TemporaryDirectory() as folder:
            rank_path = os.path.join(folder, "rank.csv")
            header, rows = self.csv(*args, "--rank-csv", rank_path)
            with open(rank_path) as f:
                ranking = list(csv.DictReader(f))
        self.assertEqual(column(rows, "map", header), ["large-compressor"] * 11 +
                         ["small-compressor"] * 11)
        self.assertEqual([r["map"] for r in ranking], ["small-compressor", "large-compressor"])
        self.assertEqual([r["rank"] for r in ranking], ["1", "2"])
        self.assertGreater(float(ranking[0]["ok_share_pct"]), float(ranking[1]["ok_share_pct"]))
        done = run(*args, "--json")
        self.assertEqual(done.returncode, 0)
        both = json.loads(done.stdout)
        self.assertEqual(len(both["rows"]), 22)
        self.assertEqual([r["map"] for r in both["ranking"]],
                         ["small-compressor", "large-compressor"])
        one = json.loads(run(*ENGINE, "--turbo-eff", "72", "--map", SMALL, "--json").stdout)
        self.assertIsInstance(one, list)
        table = run(*args)
        self.assertEqual(table.returncode, 0)
        self.assertIn("map large-compressor:", table.stdout)
        ranking_block = table.stdout.split("Ranking, best first")[1].splitlines()
        self.assertEqual(ranking_block[2].split()[:2], ["1", "small-compressor"])
        self.assertLessEqual(max(len(l) for l in table.stdout.splitlines()), 120)

    def test_ranking_by_construction(self):
        with tempfile.TemporaryDirectory() as folder:
            roomy = os.path.join(folder, "roomy.csv")
            tight = os.path.join(folder, "tight.csv")
            for path, surge_flow in [(roomy, 1), (tight, 500)]:
                with open(path, "w") as f:
                    f.write("curve,corrected_flow_lb_min,pressure_ratio\n"
                            f"surge,{surge_flow},1\nsurge,{surge_flow},4\n"
                            "choke,900,1\nchoke,900,4\n")
            done = run(*ENGINE, "--turbo-eff", "72", "--map", tight, "--map", roomy, "--json")
            ranking = json.loads(done.stdout)["ranking"]
        self.assertEqual([r["map"] for r in ranking], ["roomy", "tight"])
        self.assertEqual([r["ok_share_pct"] for r in ranking], [100, 0])
        self.assertEqual(ranking[1]["zones"], "surge 11")

    def test_the_average_efficiency_counts_every_ok_point(self):
        # Compressor A puts one speed in a tiny 80 % island and the others outside every
        # island (the lowest, 60 %, lies far off); B puts every speed in its 65 and 70 %
        # islands. Counting only the points inside islands, A's 80 % would rank it first.
        # A point outside every island counts at the lowest island's value less the map's
        # island step (the smallest gap between its islands' values; 5 with one island):
        # 60 - 20 on A; 80 - 5 on C, whose one island is A's 80 %.
        header, rows = self.csv(*ENGINE, "--turbo-eff", "72")
        points = [(float(r[header.index("corrected_flow_lb_min")]),
                   float(r[header.index("pressure_ratio")])) for r in rows]
        low = min(f for f, _ in points) - 1, min(r for _, r in points) - 0.05
        high = max(f for f, _ in points) + 1, max(r for _, r in points) + 0.05

        def box(name, f0, r0, f1, r1):
            return "".join("%s,%r,%r\n" % (name, f, r)
                           for f, r in ((f0, r0), (f1, r0), (f1, r1), (f0, r1)))
        lines = "curve,corrected_flow_lb_min,pressure_ratio\nsurge,0.01,1\nsurge,0.01,9\n" \
                "choke,900,1\nchoke,900,9\n"
        f5, r5 = points[5]
        a = lines + box("eff 80", f5 - 0.01, r5 - 0.001, f5 + 0.01, r5 + 0.001) + \
            box("eff 60", 800, 8, 801, 8.1)
        b = lines + box("eff 65", *low, *high) + box("eff 70", low[0], low[1], high[0],
                                                       (low[1] + high[1]) / 2)
        c = lines + box("eff 80", f5 - 0.01, r5 - 0.001, f5 + 0.01, r5 + 0.001)
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for name, text in (("a", a), ("b", b), ("c", c)):
                paths += ["--map", os.path.join(folder, name + ".csv")]
                with open(paths[-1], "w") as f:
                    f.write(text)
            done = run(*ENGINE, "--turbo-eff", "72", *paths, "--json")
        ranking = json.loads(done.stdout)["ranking"]
        # B's every point has the efficiency its map gives; A's and C's one in eleven:
        # the share ranks before the average, so a map read by stand-ins comes after one
        # that measured its points, whatever its stand-ins say.
        self.assertEqual({r["map"]: r["eff_given_pct"] for r in ranking},
                         {"b": 100, "a": 100 / 11, "c": 100 / 11})
        self.assertEqual([r["map"] for r in ranking], ["b", "c", "a"])
        averages = {r["map"]: r["avg_eff_pct"] for r in ranking}
        self.assertAlmostEqual(averages["a"], (80 + (60 - 20) * 10) / 11, places=9)
        self.assertAlmostEqual(averages["c"], (80 + (80 - 5) * 10) / 11, places=9)
        self.assertEqual([r["surge_points"] for r in ranking], [0, 0, 0])

    def test_the_digitizers_export_gives_the_same_rows(self):
        rows = read_map_rows(LARGE)
        with tempfile.TemporaryDirectory() as folder:
            exported = os.path.join(folder, "large-compressor.csv")
            with open(exported, "w") as f:
                f.write(digitizer_export(rows))
            args = [*ENGINE, "--turbo-eff", "map"]
            self.assertEqual(self.csv(*args, "--map", LARGE), self.csv(*args, "--map", exported))
            # In kilograms a second, at another reference, named by options.
            kg = os.path.join(folder, "kg.csv")
            with open(kg, "w") as f:
                f.write(digitizer_export([(c, x / 132.277, y) for c, x, y in rows]))
            h, in_kg = self.csv(*args, "--map", kg, "--map-flow-unit", "kg_s",
                                "--map-reference", "545 R, 13.95 psia")
            h2, in_lb = self.csv(*args, "--map", LARGE)
            self.assertEqual(column(in_kg, "map_zone", h), column(in_lb, "map_zone", h2))

    def test_map_faults_name_file_and_line_and_write_nothing(self):
        good = open(SMALL).read()
        cases = [
            (good.replace("surge,", "wall,", 1), ["wall", ":6:"]),
            (good.replace("choke,", "choke,x", 1), ['"x', "not a number"]),
            ("curve,corrected_flow_lb_min,pressure_ratio,colour\n", ["colour"]),
            (good.replace("pressure_ratio\n", "pr\n", 1), ['"pr"', ":5:"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            svg = os.path.join(folder, "out.svg")
            for text, words in cases:
                path = os.path.join(folder, "bad.csv")
                with open(path, "w") as f:
                    f.write(text)
                with self.subTest(words=words):
                    done = run(*ENGINE, "--turbo-eff", "72", "--map", path, "--svg", svg)
                    self.assertEqual((done.returncode, done.stdout), (2, ""))
                    lines = done.stderr.splitlines()
                    self.assertEqual(len(lines), 1)
                    self.assertIn("--map: " + path, lines[0])
                    for word in words:
                        self.assertIn(word, lines[0])
                    self.assertFalse(os.path.exists(svg))
            big = os.path.join(folder, "big.csv")
            with open(big, "w") as f:
                f.write(good + "#" * (10 * 1024 * 1024))
            done = run(*ENGINE, "--turbo-eff", "72", "--map", big)
            self.assertEqual(done.returncode, 2)
            self.assertIn("larger than 10 MB", done.stderr)
            for args, word in [(["--map", os.path.join(folder, "none.csv")],
                                "none.csv: no such file or directory"),
                               (["--map", folder], folder + ": is a directory"),
                               (["--map", SMALL] * 9, "at most 8"),
                               (["--rank-csv", os.path.join(folder, "r.csv")], "needs --map")]:
                done = run(*ENGINE, "--turbo-eff", "72", *args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(word, done.stderr)
            done = run(*ENGINE, "--turbo-eff", "map")
            self.assertEqual(done.returncode, 2)
            self.assertIn("needs --map", done.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["bad.csv", "big.csv"])

    def test_the_picture_holds_the_map_and_every_point_and_renders_as_png(self):
        rows = read_map_rows(LARGE)
        curves = {c for c, _, _ in rows}
        with tempfile.TemporaryDirectory() as folder:
            svg, png = os.path.join(folder, "map.svg"), os.path.join(folder, "map.png")
            done = run(*ENGINE, "--turbo-eff", "map", "--map", LARGE, "--svg", svg, "--png", png)
            self.assertEqual(done.returncode, 0, done.stderr)
            root = ET.parse(svg).getroot()
            with open(png, "rb") as f:
                head = f.read(24)
            two_png = os.path.join(folder, "two.png")
            run(*ENGINE, "--turbo-eff", "72", "--map", LARGE, "--map", SMALL, "--png", two_png)
            with open(two_png, "rb") as f:
                two_head = f.read(24)
        ns = {"s": "http://www.w3.org/2000/svg"}
        islands = root.findall(".//s:g[@class='island']", ns)
        self.assertEqual(len(islands), len([c for c in curves if c.startswith("eff")]))
        self.assertEqual({i.find("s:text", ns).text for i in islands},
                         {c.split()[1] + "%" for c in curves if c.startswith("eff")})
        speeds = root.findall(".//s:g[@class='speed-line']", ns)
        self.assertEqual(len(speeds), len([c for c in curves if c.startswith("speed")]))
        self.assertEqual(len(root.findall(".//s:polyline[@class='surge-line']", ns)), 1)
        self.assertEqual(len(root.findall(".//s:polyline[@class='choke-line']", ns)), 1)
        self.assertEqual(len(root.findall(".//s:g[@class='marker']", ns)), 11)
        self.assertEqual(len(root.findall(".//s:g[@class='legend']", ns)), 1)
        # A PNG signature, then the IHDR chunk's width and height.
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")),
                         (800, 600))
        self.assertEqual((int.from_bytes(two_head[16:20], "big"),
                          int.from_bytes(two_head[20:24], "big")), (1600, 600))


class SvgPlot(unittest.TestCase):
    def plot(self, *args):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "map.svg")
            done = run(*args, "--svg", path)
            self.assertEqual(done.returncode, 0, done.stderr)
            return done, ET.parse(path).getroot()

    def test_one_marker_per_row_on_an_opaque_white_page_with_axes(self):
        done, root = self.plot(*with_option("--rpm", "2000:7000:500"))
        self.assertEqual(len(done.stdout.splitlines()), 12)
        ns = {"s": "http://www.w3.org/2000/svg"}
        background = root.find("s:rect", ns)
        self.assertEqual(background.get("fill"), "white")
        self.assertIsNone(background.get("fill-opacity"))
        markers = root.findall(".//s:g[@class='marker']", ns)
        self.assertEqual(len(markers), 11)
        texts = [t.text for t in root.iter("{http://www.w3.org/2000/svg}text")]
        self.assertIn("Corrected mass flow (lb/min at 545.0 R, 13.95 psia)", texts)
        self.assertIn("Pressure ratio (outlet / inlet)", texts)
        # Markers move right with speed and sit on one pressure ratio.
        xs = [float(m.find("s:circle", ns).get("cx")) for m in markers]
        ys = {m.find("s:circle", ns).get("cy") for m in markers}
        self.assertEqual(xs, sorted(xs))
        self.assertEqual(len(ys), 1)

    def test_the_limits_lines_and_their_legend_entries(self):
        ns = {"s": "http://www.w3.org/2000/svg"}
        bench = os.path.join(EXAMPLES, "bench-compressor.txt")
        _, root = self.plot(*ENGINE, "--turbo-eff", "map", "--map", SMALL, "--surge-margin", "15")

        def line(cls):
            found = root.find(".//s:polyline[@class='%s']" % cls, ns)
            return [tuple(map(float, p.split(","))) for p in found.get("points").split()]

        # The margin's line: the surge line's points, each flow 15 % above, read from the
        # x axis's own ticks (the flow axis starts at 0).
        ticks = {t.text: float(t.get("x")) for t in root.iter("{http://www.w3.org/2000/svg}text")
                 if t.text and t.text.strip().isdigit() and t.get("text-anchor") == "middle"}
        zero = ticks["0"]
        surge, margin = line("surge-line"), line("surge-margin-line")
        self.assertEqual(len(margin), len(surge))
        for (x, y), (mx, my) in zip(surge, margin):
            self.assertAlmostEqual(mx - zero, (x - zero) * 1.15, delta=0.01)
            self.assertEqual(my, y)
        legend = [t.text for t in root.find(".//s:g[@class='legend']", ns).iter(
            "{http://www.w3.org/2000/svg}text")]
        self.assertIn("surge margin 15 %", legend)
        # The small map states no speed limit: no line, no entry.
        self.assertIsNone(root.find(".//s:polyline[@class='speed-limit-line']", ns))
        # The bench's, 175 000 rpm: its line and its entry, beside its dash.
        _, root = self.plot(*ENGINE, "--turbo-eff", "map", "--map", bench)
        self.assertIsNotNone(root.find(".//s:polyline[@class='speed-limit-line']", ns))
        self.assertIsNone(root.find(".//s:polyline[@class='surge-margin-line']", ns))
        legend = root.find(".//s:g[@class='legend']", ns)
        entry = [t for t in legend.iter("{http://www.w3.org/2000/svg}text")
                 if t.text == "speed limit 175 000 rpm"]
        self.assertEqual(len(entry), 1)
        dashes = {l.get("stroke-dasharray") for l in legend.iter("{http://www.w3.org/2000/svg}line")}
        drawn = root.find(".//s:polyline[@class='speed-limit-line']", ns).get("stroke-dasharray")
        self.assertIn(drawn, dashes)
        # Overlaid, each map's in its colour; the legend names the kind once.
        _, root = self.plot(*ENGINE, "--turbo-eff", "map", "--map", SMALL, "--map", LARGE,
                            "--overlay", "--surge-margin", "20")
        margins = root.findall(".//s:polyline[@class='surge-margin-line']", ns)
        self.assertEqual(len({m.get("stroke") for m in margins}), 2)
        legend = [t.text for t in root.find(".//s:g[@class='legend']", ns).iter(
            "{http://www.w3.org/2000/svg}text")]
        self.assertEqual(legend.count("surge margin 20 %"), 1)
        for value, why in [("0", "must be above 0 and at most 100 %"),
                           ("101", "must be above 0 and at most 100 %"),
                           ("x", "not a number")]:
            done = run(*ENGINE, "--turbo-eff", "map", "--map", SMALL, "--surge-margin", value)
            self.assertEqual(done.returncode, 2)
            self.assertIn('--surge-margin "%s": %s' % (value, why), done.stderr)
        done = run(*ENGINE, "--turbo-eff", "72", "--surge-margin", "10")
        self.assertIn('--surge-margin "10": needs --map', done.stderr)

    def test_a_caption_says_what_the_picture_shows(self):
        ns = {"s": "http://www.w3.org/2000/svg"}
        engine = "Engine 2000 cc, 2000 to 7000 rpm, boost 5.0 to 18.0 psi, ambient 14.70 psia and 25 C"
        cases = [
            ([], [engine]),
            (["--map", SMALL], [engine + "; map small-compressor"]),
            (["--map", SMALL, "--map", LARGE],
             [engine + "; map small-compressor", engine + "; map large-compressor"]),
            (["--map", SMALL, "--map", LARGE, "--overlay"],
             [engine + "; maps small-compressor, large-compressor"]),
            (["--units", "metric", "--altitude-m", "1000"],
             ["Engine 2000 cc, 2000 to 7000 rpm, boost 0.34 to 1.24 bar, ambient %.1f kPa and 25 C"
              % (14.7 * (1 - 6.87535e-6 * 1000 / 0.3048) ** 5.25588 / PSI_PER_BAR * 100)]),
        ]
        for extra, captions in cases:
            with self.subTest(extra=extra):
                root = self.plot(*ENGINE, "--turbo-eff", "72", *extra)[1]
                # Each chart's caption, its lines read one after the other.
                svg = "{http://www.w3.org/2000/svg}"
                charts = root.findall(svg + "svg") or [root]
                self.assertEqual([" ".join(t.text for t in chart.findall(svg + "text")
                                           if t.get("class") == "caption")
                                  for chart in charts], captions)

    def test_maps_side_by_side_share_their_axes(self):
        done, root = self.plot(*ENGINE, "--turbo-eff", "72", "--map", SMALL, "--map", LARGE)
        ns = {"s": "http://www.w3.org/2000/svg"}
        panels = root.findall("s:svg[@class='panel']", ns)
        self.assertEqual(len(panels), 2)
        ticks = [[t.text for t in panel.findall("s:g[@class='ticks']/s:text", ns)]
                 for panel in panels]
        self.assertGreater(len(ticks[0]), 6)
        self.assertEqual(ticks[0], ticks[1])
        # The axes reach the larger map's flow: the small map's alone would end sooner.
        alone = self.plot(*ENGINE, "--turbo-eff", "72", "--map", SMALL)[1]
        small_ticks = [t.text for t in alone.findall("s:g[@class='ticks']/s:text", ns)]
        self.assertNotEqual(small_ticks, ticks[0])

    def test_overlaid_maps_share_one_chart_each_in_its_colour(self):
        done, root = self.plot(*ENGINE, "--turbo-eff", "72", "--map", SMALL, "--map", LARGE,
                               "--overlay")
        ns = {"s": "http://www.w3.org/2000/svg"}
        self.assertEqual(root.findall("s:svg[@class='panel']", ns), [])
        self.assertEqual(root.get("width"), "800")
        legend = [t.text for t in root.findall(".//s:g[@class='legend-map']/s:text", ns)]
        self.assertEqual(legend, ["small-compressor", "large-compressor"])
        lines = root.findall(".//s:polyline[@class='operating-line']", ns)
        surges = root.findall(".//s:polyline[@class='surge-line']", ns)
        self.assertEqual(len(lines), 2)
        self.assertEqual(len(surges), 2)
        colours = [line.get("stroke") for line in lines]
        self.assertNotEqual(colours[0], colours[1])
        self.assertEqual(colours, [s.get("stroke") for s in surges])
        self.assertEqual(len(root.findall(".//s:g[@class='marker']", ns)), 2 * 11)
        done = run(*ENGINE, "--turbo-eff", "72", "--overlay")
        self.assertEqual(done.returncode, 2)
        self.assertIn("--overlay: needs --map", done.stderr)

    def test_crowded_points_keep_readable_labels_and_every_marker(self):
        args = with_option("--rpm", "1500:9700:100")  # 83 points
        args[args.index("--psi") + 1] = "2000:2.94,5000:17.64,9700:14.7"
        done, root = self.plot(*args)
        ns = {"s": "http://www.w3.org/2000/svg"}
        markers = root.findall(".//s:g[@class='marker']", ns)
        self.assertEqual(len(markers), 83)
        labelled = [m for m in markers if m.find("s:text", ns) is not None]
        labels = [m.find("s:text", ns).text for m in labelled]
        # Round speeds only: every 500 or 1000 rpm, whichever fits.
        speeds = [int(label.split()[0]) for label in labels]
        self.assertGreaterEqual(len(speeds), 3)
        self.assertTrue(all(s % 500 == 0 for s in speeds), speeds)
        self.assertEqual(speeds, sorted(speeds))
        # No label on another or on a marker: boxes of 5 px a character and 9 px high,
        # a little smaller than the 11 px font draws them.
        def box(text):
            x, y = float(text.get("x")), float(text.get("y"))
            half = len(text.text) * 2.5
            return x - half, y - 9, x + half, y

        boxes = [box(m.find("s:text", ns)) for m in labelled]
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3],
                                 (a, b))
        for m in markers:
            cx, cy = float(m.find("s:circle", ns).get("cx")), float(m.find("s:circle", ns).get("cy"))
            for b in boxes:
                self.assertFalse(b[0] < cx < b[2] and b[1] < cy < b[3], (cx, cy, b))
        # A curved line: the pressure ratio follows the boost curve.
        ys = {m.find("s:circle", ns).get("cy") for m in markers}
        self.assertGreater(len(ys), 10)


class OptionsFiles(unittest.TestCase):
    def test_a_saved_match_gives_the_same_rows_as_its_command_line(self):
        with tempfile.TemporaryDirectory() as folder:
            odd = os.path.join(folder, "it's a map.csv")
            with open(SMALL) as f, open(odd, "w") as g:
                g.write(f.read())
            args = ENGINE + ["--turbo-eff", "72", "--map", odd]
            saved = os.path.join(folder, "match.brenvik")
            with open(saved, "w") as f:
                f.write("# made by hand\nbrenvik-sweep " + " ".join(
                    "'" + a.replace("'", "'\\''") + "'" for a in args) + "\n")
            direct = run(*args, "--csv")
            self.assertEqual(direct.returncode, 0, direct.stderr)
            self.assertEqual(run("--options", saved, "--csv").stdout, direct.stdout)
            self.assertEqual(run("--options=" + saved, "--csv").stdout, direct.stdout)
            nested = os.path.join(folder, "nested.brenvik")
            with open(nested, "w") as f:
                f.write("--options " + saved + "\n")
            for path, words in [(nested, "names another options file"),
                                (os.path.join(folder, "none.brenvik"), "no such file"),
                                (folder, "is a directory")]:
                done = run("--options", path, "--csv")
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertIn("--options: ", done.stderr)
                self.assertIn(words, done.stderr)


class BadInvocations(unittest.TestCase):
    def test_table_of_bad_invocations(self):
        cases = [
            (EXAMPLE + ["--foo", "1"], ["--foo"]),
            (EXAMPLE[:-1], ["--drop-psi", "missing"]),
            (with_option("--rpm", "1,5"), ["--rpm", '"1,5"']),
            (with_option("--rpm", "12abc"), ["--rpm", '"12abc"']),
            (with_option("--ve", ""), ["--ve", '""']),
            (with_option("--psi", "nan"), ["--psi", '"nan"']),
            (with_option("--psi", "inf"), ["--psi", '"inf"']),
            (with_option("--cc", "0x10"), ["--cc", '"0x10"']),
            (with_option("--cc", " 2000"), ["--cc", '" 2000"']),
            (EXAMPLE + ["--ci", "122"], ["--ci", '"122"', "--cc"]),
            (EXAMPLE + ["--ratio", "2"], ["--ratio", '"2"', "--psi"]),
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
            (with_option("--ve", "200.5"), ["--ve", '"200.5"', "above 0 and at most 200 %"]),
            (with_option("--ve", "3000:90,2000:95"), ["--ve", '"3000:90,2000:95"', "rise"]),
            (with_option("--ve", "2000:90,2000:95"), ["--ve", "2000", "twice"]),
            (with_option("--ve", "2000:,3000:95"), ["--ve", '"2000:"', "no value"]),
            (with_option("--psi", "2000:1,3000:-0.2"), ["--psi", "from 0 to 150 psi"]),
            (with_option("--turbo-eff", "2000:70,6000:101"), ["--turbo-eff", "above 0 and at most 100 %"]),
            (with_option("--inter-eff", "-1"), ["--inter-eff", '"-1"']),
            (with_option("--drop-psi", "-1"), ["--drop-psi", '"-1"', "from 0 to 50 psi"]),
            (with_option("--drop-psi", None) + ["--drop-bar", "1.1"], ["--drop-bar", '"1.1"', "at or above the boost"]),
            (with_option("--drop-psi", "14.7"), ["--drop-psi", '"14.7"', "at or above the boost"]),
            (EXAMPLE + ["--inlet-loss-psi", "-0.1"], ["--inlet-loss-psi", '"-0.1"']),
            (EXAMPLE + ["--inlet-loss-bar", "1"], ["--inlet-loss-bar", '"1"', "from 0 to 0.344738 bar"]),
            (EXAMPLE + ["--baro-kpa", "0"], ["--baro-kpa", '"0"']),
            (EXAMPLE + ["--baro-psi", "14", "--altitude-ft", "300"],
             ["--altitude-ft", '"300"', "--baro-psi"]),
            (EXAMPLE + ["--altitude-m", "30000"], ["--altitude-m", '"30000"']),
            (EXAMPLE + ["--turbos", "9"], ["--turbos", '"9"']),
            (EXAMPLE + ["--turbos", "1.5"], ["--turbos", '"1.5"']),
            (EXAMPLE + ["--afr", "12.5"], ["--bsfc", "missing"]),
            (EXAMPLE + ["--bsfc", "0.55"], ["--afr", "missing"]),
            (with_option("--psi", None) + ["--target-hp", "300"], ["--target-hp", '"300"',
                                                                    "--afr"]),
            (EXAMPLE + ["--target-hp", "300", "--afr", "12.5", "--bsfc", "0.55"],
             ["--target-hp", '"300"', "--psi"]),
            (with_option("--psi", None) + ["--target-kw", "0", "--afr", "12", "--bsfc", "0.5"],
             ["--target-kw", '"0"']),
            (with_option("--turbo-eff", "-70"), ["--turbo-eff", '"-70"']),
            (with_option("--inter-eff", "101"), ["--inter-eff", '"101"']),
            (with_option("--psi", "-0.5"), ["--psi", '"-0.5"', "from 0 to 150 psi"]),
            (["--ratio" if a == "--psi" else "0.99" if a == "14.7" else a for a in EXAMPLE],
             ["--ratio", '"0.99"', "from 1 to 10"]),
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
