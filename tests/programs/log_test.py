#!/usr/bin/env python3
"""brenvik-sweep --log: logs of our own making (marked so) in the layouts loggers
write, each read here by a reader of its own and measured by the formulas restated
below, independently of the C++; the loop --ve log closes; the faults. SWEEP names the
program."""
import csv
import io
import json
import math
import os
import subprocess
import tempfile
import unittest

SWEEP = os.path.abspath(os.environ["SWEEP"])
HERE = os.path.dirname(os.path.abspath(__file__))
LOGS = os.path.join(HERE, "..", "logs")
SMALL = os.path.join(HERE, "..", "..", "examples", "small-compressor.csv")

# The definitions: a psi is a pound-force on a square inch; a bar 100 kPa.
PASCALS_PER_PSI = 0.45359237 * 9.80665 / 0.0254 ** 2
PSI_PER_KPA = 1000 / PASCALS_PER_PSI
PSI_PER_BAR = 100000 / PASCALS_PER_PSI
LB_MIN_PER_G_S = 60 / 453.59237
CF_PER_CC = 1 / 28316.846592
R_AIR = 53.35  # ft.lbf/(lb.R)

# The engine every test gives: 25 C ambient, 1.5 psi lost in the intercooler, 0.3 psi
# before the compressor.
ENGINE = ["--cc", "2000", "--rpm", "2500:7000:500", "--ve", "95", "--psi", "17",
          "--temp-c", "25", "--turbo-eff", "72", "--inter-eff", "75", "--drop-psi", "1.5",
          "--inlet-loss-psi", "0.3"]
CC, VE, DROP, LOSS, AMBIENT_F, STANDARD_PSIA = 2000, 95, 1.5, 0.3, 25 * 1.8 + 32, 14.7


def f_from_c(c):
    return c * 1.8 + 32


def expected_point(rpm, manifold_psia, ambient_psia, iat_f=None, maf_lb_min=None, turbos=1):
    """A logged moment by the formulas: pressures at the compressor, the air mass from
    the MAF or by speed density, the flow corrected to 545 R and 13.95 psia."""
    inlet = ambient_psia - LOSS
    outlet = manifold_psia + DROP
    swept_cfm = CC * CF_PER_CC * rpm / 2
    density = None if iat_f is None else manifold_psia * 144 / (R_AIR * (iat_f + 460))
    if maf_lb_min is not None:
        engine = maf_lb_min
    else:
        engine = VE / 100 * swept_cfm * density
    ve = None if maf_lb_min is None or density is None else 100 * maf_lb_min / (swept_cfm * density)
    per_turbo = engine / turbos
    return {"rpm": rpm, "ambient_psia": ambient_psia, "manifold_psia": manifold_psia,
            "boost_psi": manifold_psia - ambient_psia, "pressure_ratio": outlet / inlet,
            "iat_f": iat_f, "mass_flow_lb_min": per_turbo,
            "flow_source": "maf" if maf_lb_min is not None else "speed-density",
            "corrected_flow_lb_min":
                per_turbo * math.sqrt((AMBIENT_F + 460) / 545) / (inlet / 13.95),
            "ve_pct": ve}


def run(*args):
    return subprocess.run([SWEEP, *args], capture_output=True, timeout=60)


def engine_with(**values):
    """The engine with some of its options given other values: turbo_eff="map"."""
    engine = list(ENGINE)
    for name, value in values.items():
        engine[engine.index("--" + name.replace("_", "-")) + 1] = value
    return engine


def log_csv(log, *more, engine=ENGINE):
    """The points --log-csv writes, and the table."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "points.csv")
        done = run(*engine, "--log", log, "--log-csv", out, *more)
        if done.returncode != 0:
            raise AssertionError(done.stderr.decode())
        with open(out, newline="") as f:
            return list(csv.DictReader(f)), done.stdout.decode()


class Layouts(unittest.TestCase):
    def check(self, rows, expected):
        self.assertEqual(len(rows), len(expected))
        for row, want in zip(rows, expected):
            for key, value in want.items():
                if key == "time_s" and value is None:
                    self.assertEqual(row[key], "")
                elif value is None:
                    self.assertEqual(row[key], "", key)
                elif isinstance(value, str):
                    self.assertEqual(row[key], value, key)
                else:
                    self.assertTrue(math.isclose(float(row[key]), value, rel_tol=1e-12),
                                    "%s: %s, not %r" % (key, row[key], value))

    def test_comments_gauge_bar_and_a_column_of_text(self):
        expected = []
        with open(os.path.join(LOGS, "pull-bar-gauge.csv")) as f:
            lines = [l for l in f if not l.startswith("#")]
        for r in csv.DictReader(lines):
            if float(r["Throttle (%)"]) < 90:
                continue
            point = expected_point(float(r["Engine RPM(rpm)"]),
                                   float(r["Boost (bar)"]) * PSI_PER_BAR + STANDARD_PSIA,
                                   STANDARD_PSIA, iat_f=f_from_c(float(r["Intake Temp (C)"])))
            if point["pressure_ratio"] >= 1:
                expected.append({"time_s": float(r["Time (s)"]), **point})
        rows, table = log_csv(os.path.join(LOGS, "pull-bar-gauge.csv"))
        self.check(rows, expected)
        self.assertIn("log pull-bar-gauge.csv: 9 points at full throttle", table)
        self.assertIn('manifold pressure "Boost" (bar, gauge)', table)

    def test_tabs_a_units_row_absolute_kpa_a_barometer_and_a_maf(self):
        path = os.path.join(LOGS, "pull-tab-maf.txt")
        with open(path, newline="") as f:
            lines = [l.rstrip("\r\n") for l in f]
        header = lines.index("Time\tRPM\tMAP\tBaro\tIAT\tMAF\tTPS")
        expected = []
        for line in lines[header + 2:]:
            t, rpm, kpa, baro, iat, gs, tps = (float(v) for v in line.split("\t"))
            if tps < 90:
                continue
            # Twin turbos: the MAF's air shared by two compressors.
            expected.append({"time_s": t, **expected_point(
                rpm, kpa * PSI_PER_KPA, baro * PSI_PER_KPA, iat_f=f_from_c(iat),
                maf_lb_min=gs * LB_MIN_PER_G_S, turbos=2)})
        rows, table = log_csv(path, "--turbos", "2")
        self.check(rows, expected)
        self.assertIn('barometer "Baro" (kPa, absolute)', table)
        self.assertIn('air mass "MAF" (g/s)', table)

    def test_semicolons_decimal_commas_milliseconds_a_pedal_and_latin1(self):
        path = os.path.join(LOGS, "pull-semicolon.csv")
        with open(path, encoding="latin-1") as f:
            lines = [l.rstrip("\n") for l in f if not l.startswith("#")]
        expected = []
        for line in lines[1:]:
            ms, rpm, kpa, amb, pedal, iat = (float(v.replace(",", ".")) for v in line.split(";"))
            if pedal < 90:
                continue
            point = expected_point(rpm, kpa * PSI_PER_KPA, amb * PSI_PER_KPA, iat_f=f_from_c(iat))
            if point["pressure_ratio"] >= 1:
                expected.append({"time_s": ms / 1000, **point})
        rows, table = log_csv(path)
        self.check(rows, expected)
        self.assertIn('accelerator pedal "Accel Ped. Pos." (%)', table)
        self.assertIn('time "Time" (ms)', table)

    def test_a_time_window_keeps_one_pull(self):
        rows, table = log_csv(os.path.join(LOGS, "pull-bar-gauge.csv"), "--log-time", "1:3")
        self.assertEqual([r["time_s"] for r in rows], ["1", "1.5", "2", "2.5", "3"])
        self.assertIn("5 points at full throttle", table)

    def test_sparse_rows_take_the_last_value_and_a_bad_one_is_counted(self):
        # Worked by hand from the file: an empty cell holds the value above it.
        pressures = [20.5, 21.0, 21.0, None, 22.5, 22.5, 23.5, 24.0]
        temps = [90, 90, 90, 92, 92, 94, 94, 95]
        throttle = [100, 100, 100, 100, 100, 100, 80, 100]
        rpms = [3000, 3100, 3200, None, 3400, 3500, 3600, 3700]
        expected = []
        for i in range(8):
            if rpms[i] is None or throttle[i] < 90:
                continue
            expected.append({"time_s": i * 0.05, **expected_point(
                rpms[i], pressures[i], STANDARD_PSIA, iat_f=temps[i])})
        rows, table = log_csv(os.path.join(LOGS, "pull-sparse.csv"))
        self.check(rows, expected)
        self.assertIn("1 row skipped: no number for the engine speed or manifold pressure "
                      "(the first at line 6)", table)


class TheLoop(unittest.TestCase):
    def test_without_maf_and_iat_a_point_is_the_sweeps_own_row(self):
        # On a map too, with a fixed efficiency and with the map's own.
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "plain.csv")
            with open(log, "w") as f:
                f.write("# made up for Brenvik's tests\nTime,RPM,Boost (psi),TPS\n"
                        "0,3000,12.5,100\n1,4500,17.25,100\n2,6000,16,100\n")
            for efficiency in ("72", "map"):
                rows, _ = log_csv(log, "--map", SMALL, engine=engine_with(turbo_eff=efficiency))
                self.assertEqual(len(rows), 3)
                for row, (rpm, boost) in zip(rows, [("3000", "12.5"), ("4500", "17.25"),
                                                    ("6000", "16")]):
                    engine = engine_with(rpm=rpm, psi=boost, turbo_eff=efficiency)
                    sweep = run(*engine, "--boost-at", "manifold", "--map", SMALL, "--csv")
                    own = next(csv.DictReader(io.StringIO(sweep.stdout.decode())))
                    for key in ("pressure_ratio", "mass_flow_lb_min", "corrected_flow_lb_min",
                                "map_zone", "surge_margin_pct", "turbo_speed_rpm"):
                        self.assertEqual(row[key], own[key], (efficiency, rpm, key))

    def test_ve_log_lays_the_calculated_line_on_the_measured_points(self):
        # A pull at 25 C in the manifold (an intercooler of 100 %), the MAF's air that
        # of 93 % VE, within 2 % either way.
        scatter = [1.02, 0.98, 1.01, 0.99, 1.0, 1.02, 0.98, 1.01, 0.99, 1.0]
        boost = {3000: 10, 3500: 14, 4000: 17, 4500: 17, 5000: 17, 5500: 16.5, 6000: 16,
                 6500: 15.5, 7000: 15}
        lines = ["# made up for Brenvik's tests", "Time (s),RPM,MAP (psi),IAT (C),MAF (g/s)"]
        for i, (rpm, psig) in enumerate(boost.items()):
            for j in range(2):  # two rows at each speed
                psia = psig + STANDARD_PSIA
                density = psia * 144 / (R_AIR * (AMBIENT_F + 460))
                logged_rpm = rpm + 10 * j
                lb_min = 0.93 * scatter[(i + j) % 10] * CC * CF_PER_CC * logged_rpm / 2 * density
                lines.append("%.1f,%d,%.4f,25,%.4f" % (i + j / 2, logged_rpm, psia,
                                                       lb_min / LB_MIN_PER_G_S))
        curve = ",".join("%d:%g" % item for item in boost.items())
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "pull.csv")
            with open(log, "w") as f:
                f.write("\n".join(lines) + "\n")
            engine = ["--cc", "2000", "--rpm", "3000:7000:500", "--ve", "log", "--psi", curve,
                      "--boost-at", "manifold", "--temp-c", "25", "--turbo-eff", "72",
                      "--inter-eff", "100", "--log", log, "--json"]
            done = run(*engine)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            result = json.loads(done.stdout)
        points = result["log"]["points"]
        for row in result["rows"]:
            near = [p for p in points if abs(p["rpm"] - row["rpm"]) < 250]
            self.assertEqual(len(near), 2)
            self.assertTrue(all(abs(p["ve_pct"] / 93 - 1) <= 0.021 for p in near))
            for p in near:
                self.assertLessEqual(abs(row["corrected_flow_lb_min"] /
                                         p["corrected_flow_lb_min"] - 1), 0.03)
            self.assertTrue(math.isclose(row["ve_pct"], sum(p["ve_pct"] for p in near) / 2,
                                         rel_tol=1e-12))
        self.assertEqual([c["kind"] for c in result["log"]["channels"]],
                         ["rpm", "map", "iat", "maf", "time"])


class Faults(unittest.TestCase):
    def fault(self, *args):
        done = run(*ENGINE, *args)
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout, b"")
        return done.stderr.decode()

    def test_each_fault_names_the_file_and_why(self):
        with tempfile.TemporaryDirectory() as folder:
            def made(name, content):
                path = os.path.join(folder, name)
                with open(path, "wb") as f:
                    f.write(content)
                return path

            no_rpm = made("no-rpm.csv", b"Time,MAP (kPa),TPS\n0,150,100\n1,160,100\n")
            huge = made("huge.csv", b"Time,RPM,MAP (kPa)\n")
            os.truncate(huge, 201 * 1000 * 1000)  # sparse: no disk is filled
            idle = made("idle.csv", b"Time,RPM,MAP (kPa),TPS\n0,900,40,0\n1,950,41,0\n")
            binary = made("binary.log", b"Time,RPM,MAP\x00\x01\x02" * 50)
            empty = made("empty.csv", b"")
            absurd = made("absurd.csv", b"Time,RPM,MAP (kPa),TPS\n0,3000,150,100\n1,3500,1e308,100\n")
            blank = made("blank.csv", b"\xef\xbb\xbf\r\n \n")
            cases = [
                (["--log", no_rpm],
                 "brenvik-sweep: --log: %s:1: no engine speed channel among \"Time\", "
                 "\"MAP\", \"TPS\"; name it: --log-column rpm=NAME\n" % no_rpm),
                (["--log", idle],
                 "brenvik-sweep: --log: %s: no row at full throttle with boost (2 rows read, "
                 "0 at 90 %% throttle or more)\n" % idle),
                (["--log", huge],
                 "brenvik-sweep: --log: \"%s\": 201 MB, more than the 200 MB a log may be\n"
                 % huge),
                (["--log", binary],
                 "brenvik-sweep: --log: %s: a binary file, not a log of text\n" % binary),
                (["--log", empty], "brenvik-sweep: --log: %s: an empty file, not a log\n" % empty),
                # A pressure no sensor reads refuses the log at its line.
                (["--log", absurd], "brenvik-sweep: --log: %s:3: the manifold pressure is out of "
                 "range (above 10000 kPa)\n" % absurd),
                (["--log", blank], "brenvik-sweep: --log: %s: an empty file, not a log\n" % blank),
                # A unit of no kind's is named as the fault, not the channel.
                (["--log", idle, "--log-column", "map=MAP:furlongs"],
                 "brenvik-sweep: --log: %s:1: --log-column map=\"MAP:furlongs\": \"furlongs\" "
                 "is no unit of the manifold pressure (kPa, kPa gauge, bar, mbar, psi, psig, inHg)\n" % idle),
                (["--log", idle, "--log-column", "rpm=Engine Speed"],
                 "brenvik-sweep: --log: %s:1: --log-column rpm=\"Engine Speed\": no such "
                 "channel; the log's channels are \"Time\", \"RPM\", \"MAP\", \"TPS\"\n" % idle),
                (["--log", os.path.join(folder, "missing.csv")],
                 "brenvik-sweep: --log: \"%s/missing.csv\": no such file or directory\n"
                 % folder),
                (["--log-wot", "80"], "brenvik-sweep: --log-wot \"80\": needs --log\n"),
                (["--log", idle, "--log-column", "speed=RPM"],
                 "brenvik-sweep: --log-column \"speed=RPM\": the kind must be one of rpm, emap, map, "
                 "baro, iat, maf, throttle, pedal, time\n"),
            ]
            for args, message in cases:
                with self.subTest(args=args):
                    self.assertEqual(self.fault(*args), message)

    def test_without_a_throttle_channel_a_row_is_boosted_by_its_own_pressure(self):
        # No throttle or pedal: rows in vacuum (95 kPa under 101.3) that the intercooler's
        # 1.5 psi would lift over a pressure ratio of 1 are no points; boosted rows are.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "no-throttle.csv")
            with open(path, "w") as f:
                f.write("Time,RPM,MAP (kPa)\n0,2500,95\n1,3000,95.5\n2,3500,150\n"
                        "3,4000,160\n4,4500,101.3\n")
            points = os.path.join(folder, "points.csv")
            done = run(*ENGINE, "--log", path, "--log-csv", points)
            self.assertEqual((done.returncode, done.stderr), (0, b""))
            self.assertIn("log no-throttle.csv: 2 points with boost; no throttle or pedal "
                          "channel found, so every row with boost is taken",
                          done.stdout.decode())
            with open(points) as f:
                rows = list(csv.DictReader(f))
            self.assertEqual([r["rpm"] for r in rows], ["3500", "4000"])
            self.assertTrue(all(float(r["boost_psi"]) > 0 for r in rows))

    def test_a_log_from_a_pipe_reads_as_from_a_file(self):
        # A pipe has no size to map: it is read as it comes.
        with open(os.path.join(LOGS, "pull-sparse.csv"), "rb") as f:
            text = f.read()
        from_pipe = subprocess.run([SWEEP, *ENGINE, "--log", "/dev/stdin"], input=text,
                                   capture_output=True, timeout=60)
        from_file = subprocess.run([SWEEP, *ENGINE, "--log",
                                    os.path.join(LOGS, "pull-sparse.csv")],
                                   capture_output=True, timeout=60)
        self.assertEqual((from_pipe.returncode, from_pipe.stderr), (0, b""))
        self.assertEqual(from_pipe.stdout.replace(b"stdin", b"pull-sparse.csv"),
                         from_file.stdout)

    def test_hostile_text_is_quoted_short_and_escaped(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "odd.csv")
            with open(path, "wb") as f:
                f.write(b"Time,\x1b[31mRPM\xff" + b"x" * 100 + b",MAP (kPa),TPS\n0,1,150,100\n"
                        b"1,2,160,100\n")
            message = self.fault("--log", path)
            self.assertNotIn("\x1b", message)
            self.assertIn("\\x1b[31mRPM\\xff", message)
            self.assertLess(len(message), 400)


if __name__ == "__main__":
    unittest.main(verbosity=2)
