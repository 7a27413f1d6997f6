#!/usr/bin/env python3
"""brenvik-sweep's boost in time, checked from outside the C++: the shaft's energy and
speed restated here from the CSV's powers, the end of a long step against the steady
row of the same speed, the step size, the directions inertia, volume and ramp rate must
move the result, and the refusals. SWEEP names the program."""
import csv
import io
import json
import math
import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

SWEEP = os.path.abspath(os.environ["SWEEP"])
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
BENCH = os.path.join(EXAMPLES, "bench-compressor.txt")
TURBINE = os.path.join(EXAMPLES, "turbine.csv")
SMALL = os.path.join(EXAMPLES, "small-compressor.csv")

# The bench table's own "% Polar inertia: [kg.m2]:44.3582E-06".
BENCH_INERTIA = 44.3582e-6



def engine(psi="15", compressor=BENCH, turbine=True):
    """A 3.0 litre engine on the example bench compressor and turbine."""
    return (["--cc", "3000", "--ve", "95", "--psi", psi, "--temp-c", "25", "--turbo-eff", "map",
             "--inter-eff", "70", "--drop-psi", "1.5", "--afr", "12.5", "--bsfc", "0.5",
             "--map", compressor] +
            (["--turbine", TURBINE, "--turbine-eff", "map"] if turbine else []))


ENGINE = engine()
# Half the turbine map's efficiency and 25 psi asked: the turbine limits the boost.
WEAK = engine("25") + ["--turbine-eff-factor", "0.5"]


def run(args, expect=0):
    done = subprocess.run([SWEEP] + args, capture_output=True, text=True, timeout=120)
    assert done.returncode == expect, (args, done.returncode, done.stderr)
    return done


def spool(args):
    """The JSON's spool object of the first map, and the steady row."""
    data = json.loads(run(args + ["--json"]).stdout)
    return data["spool"][0], data["rows"][0]


def steps_of(args):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "spool.csv")
        run(args + ["--spool-csv", path])
        with open(path, newline="") as f:
            return list(csv.DictReader(f))


def omega(rpm):
    return float(rpm) * 2 * math.pi / 60


class Energy(unittest.TestCase):
    STEP = ENGINE + ["--rpm", "3500", "--spool-at", "3500"]

    def test_the_shaft_gains_what_the_turbine_gives_less_what_the_compressor_takes(self):
        steps = steps_of(self.STEP)
        dt = float(steps[1]["time_s"]) - float(steps[0]["time_s"])
        net = sum((float(s["turbine_power_kw"]) - float(s["compressor_power_kw"]) -
                   float(s["friction_power_kw"])) * 1000 * dt for s in steps[:-1])
        kinetic = 0.5 * BENCH_INERTIA * (omega(steps[-1]["shaft_rpm"]) ** 2 -
                                         omega(steps[0]["shaft_rpm"]) ** 2)
        self.assertGreater(kinetic, 1000)  # joules: the shaft spooled up
        self.assertAlmostEqual(net / kinetic, 1, delta=0.005)

    def test_the_shaft_equation_restated_gives_every_shaft_speed(self):
        # J w dw/dt = P: the kinetic energy 1/2 J w^2 gains P dt each step.
        steps = steps_of(self.STEP + ["--friction-w", "150"])
        dt = float(steps[1]["time_s"]) - float(steps[0]["time_s"])
        w = omega(steps[0]["shaft_rpm"])
        for before, after in zip(steps, steps[1:]):
            power = (float(before["turbine_power_kw"]) - float(before["compressor_power_kw"]) -
                     float(before["friction_power_kw"])) * 1000
            w = math.sqrt(w * w + 2 * dt * power / BENCH_INERTIA)
            self.assertAlmostEqual(w / omega(after["shaft_rpm"]), 1, delta=1e-9,
                                   msg=after["time_s"])
        # Friction at the map's top speed (175 000 rpm) falls with the speed squared.
        last = steps[-1]
        self.assertAlmostEqual(float(last["friction_power_kw"]),
                               0.150 * (float(last["shaft_rpm"]) / 175000) ** 2, delta=1e-12)


class SteadyEnd(unittest.TestCase):
    def test_a_long_step_ends_at_the_steady_row(self):
        for rpm in ["3000", "3500", "5000"]:
            with self.subTest(rpm=rpm):
                s, row = spool(ENGINE + ["--rpm", rpm, "--spool-at", rpm])
                self.assertEqual(row["map_zone"], "ok")
                self.assertAlmostEqual(s["end_shaft_rpm"] / row["turbo_speed_rpm"], 1,
                                       delta=0.005)
                self.assertAlmostEqual(s["end_boost_psi"] / row["boost_psi"], 1, delta=0.005)
                self.assertGreater(s["end_shaft_rpm"], s["start_shaft_rpm"])

    def test_every_input_the_sweep_takes_ends_at_its_steady_row_and_keeps_the_energy(self):
        # Each with the steady row of its own inputs: twin turbos (each rotor half the
        # flow), altitude, the boost asked at the manifold, a power target, a variable
        # vane turbine.
        variants = {
            "twin turbos": (["--turbos", "2"], "7000"),
            "altitude": (["--altitude-ft", "5000"], "3500"),
            "boost at the manifold": (["--boost-at", "manifold"], "3500"),
            "power target": (["--target-hp", "250"], "3500"),
            "variable vane": (["--turbine", os.path.join(EXAMPLES, "vnt-turbine.txt"),
                               "--vane", "0.8"], "3500"),
        }
        for name, (more, rpm) in variants.items():
            with self.subTest(name):
                args = engine(turbine=name != "variable vane") + more + ["--rpm", rpm,
                                                                          "--spool-at", rpm]
                if "--target-hp" in more:
                    args[args.index("--psi"):args.index("--psi") + 2] = []
                s, row = spool(args)
                self.assertEqual(row["map_zone"], "ok")
                self.assertIsNotNone(s["time_to_90_s"])
                self.assertAlmostEqual(s["end_shaft_rpm"] / row["turbo_speed_rpm"], 1,
                                       delta=0.005)
                self.assertAlmostEqual(s["end_boost_psi"] / row["boost_psi"], 1, delta=0.005)
                steps = steps_of(args)
                dt = float(steps[1]["time_s"]) - float(steps[0]["time_s"])
                net = sum((float(x["turbine_power_kw"]) - float(x["compressor_power_kw"]) -
                           float(x["friction_power_kw"])) * 1000 * dt for x in steps[:-1])
                kinetic = 0.5 * BENCH_INERTIA * (omega(steps[-1]["shaft_rpm"]) ** 2 -
                                                 omega(steps[0]["shaft_rpm"]) ** 2)
                self.assertAlmostEqual(net / kinetic, 1, delta=0.005)

    def test_the_asked_boost_out_of_reach_ends_at_the_gate_shut_boost(self):
        row = next(csv.DictReader(io.StringIO(run(WEAK + ["--rpm", "3500", "--csv"]).stdout)))
        self.assertEqual(row["gate_shut_limit"], "turbine")
        # The exhaust's wall left out: its lag would hold the end short of the steady row.
        steps = steps_of(WEAK + ["--rpm", "3500", "--spool-at", "3500", "--exhaust-wall-kg", "0"])
        self.assertAlmostEqual(float(steps[-1]["boost_psi"]) / float(row["gate_shut_psi"]), 1,
                               delta=0.01)
        self.assertEqual(steps[-1]["wastegate_pct"], "0")
        # Never surging, the line names the turbine, and where it settles.
        line = run(WEAK + ["--rpm", "3500", "--spool-at", "3500", "--exhaust-wall-kg", "0"]
                   ).stdout.splitlines()[-1]
        self.assertTrue(all(s["compressor_zone"] != "surge" for s in steps))
        length = float(steps[-1]["time_s"])
        self.assertIn("never 90 %% of 25.0 psi in %s s: the turbine with its gate shut settles "
                      "at %.1f psi (" % ("%.1f" % length if length < 10 else "%.0f" % length,
                                         float(steps[-1]["boost_psi"])), line)
        self.assertNotIn("surge", line)
        ramp = run(WEAK + ["--rpm", "3500", "--ramp", "3000:4000:500"]).stdout
        self.assertIn("never 90 % of the asked boost: the turbine with its gate shut cannot "
                      "drive it (", ramp)


class SpeedLimit(unittest.TestCase):
    def test_where_the_map_ends_at_its_speed_limit_the_shaft_stays_under_it(self):
        # 17 psi from 5000 rpm on is beyond the bench compressor's 175 000 rpm: the rows'
        # gate-shut boost stops at overspeed, and so does the run.
        asked = engine("17")
        rows = list(csv.DictReader(io.StringIO(
            run(asked + ["--rpm", "5000:6500:500", "--csv"]).stdout)))
        self.assertTrue(all(r["gate_shut_limit"] == "overspeed" for r in rows))
        steps = steps_of(asked + ["--rpm", "5000", "--ramp", "3500:6500:500"])
        self.assertLessEqual(max(float(s["shaft_rpm"]) for s in steps), 175000 * (1 + 1e-6))
        # Near the choke end (6500 rpm) the boost moves some 3 % with 0.1 % of shaft speed:
        # there the run, a little under the limit, lies further under the rows.
        for r in rows:
            near = min(steps, key=lambda s: abs(float(s["engine_rpm"]) - float(r["rpm"])))
            self.assertAlmostEqual(float(near["boost_psi"]) / float(r["gate_shut_psi"]), 1,
                                   delta=0.03 if float(r["rpm"]) < 6500 else 0.08, msg=r["rpm"])


class SpringGate(unittest.TestCase):
    """A spring-only wastegate: its share of the exhaust rises from 0 at the spring's boost
    to all of it GATE_STROKE_PSI above, whatever boost was asked."""
    GATE_STROKE_PSI = 5
    STEP = ENGINE + ["--rpm", "3500", "--spool-at", "3500"]

    def test_the_gate_passes_the_share_its_spring_gives_at_every_step(self):
        steps = steps_of(self.STEP + ["--gate-spring-psi", "12"])
        opened = 0
        for s in steps:
            share = min(1, max(0, (float(s["boost_psi"]) - 12) / self.GATE_STROKE_PSI))
            self.assertAlmostEqual(float(s["wastegate_pct"]), 100 * share, delta=1e-9,
                                   msg=s["time_s"])
            opened += share > 0
        self.assertGreater(opened, len(steps) / 2)
        # No controller holds the asked 15 psi: the boost settles where the spring's share
        # lets the turbine drive it, a little over the spring.
        end = float(steps[-1]["boost_psi"])
        self.assertGreater(end, 12)
        self.assertLess(end, 12 + self.GATE_STROKE_PSI)
        self.assertNotAlmostEqual(end, 15, delta=0.1)

    def test_the_json_says_which_gate_ran(self):
        self.assertEqual(spool(self.STEP + ["--gate-spring-psi", "12"])[0]["gate_spring_psi"], 12)
        self.assertIsNone(spool(self.STEP)[0]["gate_spring_psi"])

    def test_a_stiffer_spring_makes_more_boost_and_the_energy_still_adds_up(self):
        ends = []
        for spring in ["8", "12", "14"]:
            with self.subTest(spring=spring):
                steps = steps_of(self.STEP + ["--gate-spring-psi", spring])
                ends.append(float(steps[-1]["boost_psi"]))
                dt = float(steps[1]["time_s"]) - float(steps[0]["time_s"])
                net = sum((float(s["turbine_power_kw"]) - float(s["compressor_power_kw"])) *
                          1000 * dt for s in steps[:-1])
                kinetic = 0.5 * BENCH_INERTIA * (omega(steps[-1]["shaft_rpm"]) ** 2 -
                                                 omega(steps[0]["shaft_rpm"]) ** 2)
                self.assertAlmostEqual(net / kinetic, 1, delta=0.005)
        self.assertEqual(ends, sorted(ends))
        self.assertGreater(ends[-1] - ends[0], 3)


class Directions(unittest.TestCase):
    STEP = ENGINE + ["--rpm", "3500", "--spool-at", "3500"]

    def t90(self, more):
        s, _ = spool(self.STEP + more)
        self.assertIsNotNone(s["time_to_90_s"], more)
        return s["time_to_90_s"]

    def test_halving_the_step_moves_the_time_to_90_percent_by_under_1_percent(self):
        whole, half = self.t90([]), self.t90(["--spool-step-ms", "0.5"])
        self.assertLess(abs(half / whole - 1), 0.01)

    def test_twice_the_inertia_takes_at_least_half_as_long_again(self):
        self.assertGreaterEqual(self.t90(["--inertia", str(2 * BENCH_INERTIA)]),
                                1.5 * self.t90([]))

    def test_a_larger_charge_volume_delays_the_boost(self):
        self.assertGreater(self.t90(["--charge-volume", "30"]), self.t90(["--charge-volume", "9"]))

    def test_a_slow_ramp_follows_the_gate_shut_line_and_a_fast_one_lags_it(self):
        rows = list(csv.DictReader(io.StringIO(
            run(WEAK + ["--rpm", "3300:4000:100", "--csv"]).stdout)))
        rows = [r for r in rows if r["gate_shut_limit"] == "turbine"]
        self.assertGreaterEqual(len(rows), 4)

        def misses(rate):
            steps = steps_of(WEAK + ["--rpm", "3000", "--ramp", "3000:4000:" + rate,
                                     "--exhaust-wall-kg", "0"])
            out = []
            for r in rows:
                near = min(steps, key=lambda s: abs(float(s["engine_rpm"]) - float(r["rpm"])))
                out.append(float(near["boost_psi"]) / float(r["gate_shut_psi"]) - 1)
            return out
        slow, fast = misses("50"), misses("1000")
        self.assertLess(max(abs(m) for m in slow), 0.03, slow)
        self.assertLess(min(fast), -0.1, fast)


class Inputs(unittest.TestCase):
    def test_the_bench_tables_inertia_is_read(self):
        s, _ = spool(ENGINE + ["--rpm", "3500", "--spool-at", "3500"])
        self.assertEqual(s["inertia_kg_m2"], BENCH_INERTIA)
        s, _ = spool(ENGINE + ["--rpm", "3500", "--spool-at", "3500", "--inertia", "1e-4"])
        self.assertEqual(s["inertia_kg_m2"], 1e-4)
        # A real export: the inertia and a speed limit of 0 (none stated) on one line.
        real = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables")
        s, _ = spool(engine(compressor=os.path.join(real, "c316-compressor.txt")) +
                     ["--rpm", "3500", "--spool-at", "3500"])
        self.assertEqual(s["inertia_kg_m2"], 44.3582e-6)

    def test_refusals(self):
        step = ["--rpm", "3500", "--spool-at", "3500"]
        cases = [
            (engine(compressor=SMALL) + step, "--inertia", "1e-5 to 1e-4 kg m2"),
            (ENGINE + ["--rpm", "3500", "--inertia", "1e-4"], "--inertia", "needs --spool-at"),
            (ENGINE + ["--rpm", "3500", "--spool-csv", "x.csv"], "--spool-csv", "or --ramp"),
            (engine(turbine=False) + step, "--spool-at", "needs --turbine"),
            (ENGINE + ["--rpm", "3500", "--ramp", "3000:2000:100"], "--ramp",
             "TO must be above FROM"),
            (ENGINE + ["--rpm", "3500", "--ramp", "3000:4000"], "--ramp", "FROM:TO:RATE"),
            (ENGINE + ["--rpm", "3500", "--ramp", "3000:4000:0"], "--ramp", "above 0"),
            (ENGINE + step + ["--ramp", "3000:4000:100"], "--ramp", "already gives"),
            (ENGINE + step + ["--inertia", "0"], "--inertia", "from 1e-06"),
            # Below the stated physical bounds.
            (ENGINE + step + ["--inertia", "1e-9"], "--inertia", "from 1e-06"),
            (ENGINE + step + ["--charge-volume", "0.05"], "--charge-volume", "from 0.1"),
            (ENGINE + step + ["--exhaust-volume", "1e-6"], "--exhaust-volume", "from 0.05"),
            (ENGINE + step + ["--spool-from-psi", "-14"], "--spool-from-psi", "from -13"),
            (ENGINE + ["--rpm", "3500", "--gate-spring-psi", "10"], "--gate-spring-psi",
             "needs --spool-at"),
            (ENGINE + step + ["--gate-spring-psi", "-1"], "--gate-spring-psi", "above 0"),
            # 29 000 s of a ramp at 1 ms: more steps than a run keeps.
            (ENGINE + ["--rpm", "3500", "--ramp", "1000:30000:1"], "--ramp",
             "more than 200000"),
        ]
        for args, option, why in cases:
            with self.subTest(option=option, why=why):
                done = run(args, expect=2)
                self.assertIn(option, done.stderr)
                self.assertIn(why, done.stderr)
                self.assertEqual(done.stdout, "")

    def test_maps_are_ranked_by_their_spool_after_the_surge_count(self):
        # Three compressors on one turbine and rotor: none surges at these speeds but the
        # large one, which ranks last; the others by their times.
        maps = ["--map", BENCH, "--map", os.path.join(EXAMPLES, "large-compressor.csv"),
                "--map", SMALL]
        args = [a for a in ENGINE if a not in ("--map", BENCH)] + maps + [
            "--rpm", "3000:5000:1000", "--spool-at", "3500", "--inertia", "5e-5"]
        data = json.loads(run(args + ["--json"]).stdout)
        ranking = data["ranking"]
        times = {s["map"]: s["time_to_90_s"] for s in data["spool"]}
        self.assertEqual([r["spool_s"] for r in ranking], [times[r["map"]] for r in ranking])
        surging = [r for r in ranking if r["surge_points"] > 0]
        clean = [r for r in ranking if r["surge_points"] == 0]
        self.assertTrue(surging and len(clean) >= 2)
        self.assertEqual(ranking, clean + surging)
        self.assertEqual([r["spool_s"] for r in clean], sorted(r["spool_s"] for r in clean))
        self.assertIn("fewer surge points, a quicker spool,", run(args).stdout)

    def test_a_surging_compressor_gives_no_time_to_90_percent_while_it_surges(self):
        # 15 psi at 1800 rpm lies beyond the bench compressor's surge line: the steady row
        # says so, and the run never reaches it out of surge.
        s, row = spool(ENGINE + ["--rpm", "1800", "--spool-at", "1800"])
        self.assertEqual(row["map_zone"], "surge")
        self.assertIsNone(s["time_to_90_s"])
        self.assertEqual(s["surge_from_s"], 0)
        steps = steps_of(ENGINE + ["--rpm", "1800", "--spool-at", "1800"])
        self.assertTrue(any(float(x["boost_psi"]) >= 13.5 for x in steps))
        self.assertTrue(all(x["compressor_zone"] == "surge" for x in steps
                            if float(x["boost_psi"]) >= 13.5))
        # Out of surge at 3500 rpm, the time is given and no surge is.
        s, _ = spool(ENGINE + ["--rpm", "3500", "--spool-at", "3500"])
        self.assertIsNone(s["surge_from_s"])
        self.assertIsNotNone(s["time_to_90_s"])

    def test_a_run_riding_the_surge_line_counts_from_its_last_surge(self):
        # The small compressor's ramp at 15 psi rides the surge line, in and out of it
        # from one step to the next, long after it first makes 13.5 psi out of surge.
        args = engine(compressor=SMALL) + ["--rpm", "1400:6500:100", "--inertia", "4.4e-5",
                                           "--ramp", "1400:6500:530"]
        steps = steps_of(args)
        changes = sum(a["compressor_zone"] != b["compressor_zone"]
                      for a, b in zip(steps, steps[1:]))
        self.assertGreater(changes, 10)
        surging = [i for i, x in enumerate(steps) if x["compressor_zone"] == "surge"]
        first_90 = next(i for i, x in enumerate(steps)
                        if x["compressor_zone"] != "surge" and float(x["boost_psi"]) >= 13.5)
        self.assertLess(first_90, surging[-1])  # it makes 90 % and surges again after
        expected = next(i for i, x in enumerate(steps)
                        if i > surging[-1] and float(x["boost_psi"]) >= 13.5)
        s, _ = spool(args)
        self.assertEqual(s["time_to_90_s"], float(steps[expected]["time_s"]))
        self.assertEqual(s["rpm_at_90"], float(steps[expected]["engine_rpm"]))
        self.assertGreater(s["time_to_90_s"], s["surge_to_s"])

    def test_the_chart_marks_where_the_compressor_surges(self):
        ns = "{http://www.w3.org/2000/svg}"

        def chart(rpm):
            with tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "p.svg")
                run(ENGINE + ["--rpm", rpm, "--spool-at", rpm, "--svg", path])
                svg = ET.parse(path).getroot()
            spool = next(e for e in svg.iter(ns + "svg")
                         if e.findtext(ns + "title") == "Brenvik boost in time")
            lines = [g.find(ns + "polyline") for g in spool.iter(ns + "g")
                     if g.get("class") == "spool-line"]
            legend = [t.text for g in spool.iter(ns + "g")
                      if g.get("class") == "legend-spool-line" for t in g.iter(ns + "text")]
            return lines, legend

        # At 1800 rpm it surges from the start to the end: one stretch over the whole line,
        # thicker, in the surge zone's colour, named once in the legend; the shaft's speed
        # last, thin, on the right-hand axis.
        lines, legend = chart("1800")
        self.assertEqual(len(lines), 4)
        boost, surge, shaft = lines[0], lines[2], lines[3]
        self.assertLess(float(shaft.get("stroke-width")), float(boost.get("stroke-width")))
        self.assertGreater(float(surge.get("stroke-width")), float(boost.get("stroke-width")))
        self.assertNotEqual(surge.get("stroke"), boost.get("stroke"))
        first = lambda line: line.get("points").split()[0]
        last = lambda line: line.get("points").split()[-1]
        self.assertEqual((first(surge), last(surge)), (first(boost), last(boost)))
        self.assertEqual(legend, ["bench-compressor.txt", "asked", "in surge",
                                  "shaft speed (right)"])
        # Out of surge at 3500 rpm: nothing marked.
        lines, legend = chart("3500")
        self.assertEqual(len(lines), 3)
        self.assertFalse(any("surge" in text for text in legend))

    def test_the_picture_draws_the_boost_in_time_under_the_maps(self):
        # A step: each map's boost and its asked boost against time, thinned to at most
        # 1000 points and still ending at the run's last step.
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "p.svg")
            run(ENGINE + ["--rpm", "3500", "--spool-at", "3500", "--svg", path])
            svg = ET.parse(path).getroot()
        ns = "{http://www.w3.org/2000/svg}"
        charts = [e for e in svg.iter(ns + "svg") if e.findtext(ns + "title") ==
                  "Brenvik boost in time"]
        self.assertEqual(len(charts), 1)
        lines = [g.find(ns + "polyline") for g in charts[0].iter(ns + "g")
                 if g.get("class") == "spool-line"]
        self.assertEqual([line.get("stroke-dasharray") is not None for line in lines],
                         [False, True, True])
        points = [tuple(map(float, p.split(","))) for p in lines[0].get("points").split()]
        self.assertLessEqual(len(points), 1002)
        self.assertEqual([x for x, _ in points], sorted(x for x, _ in points))
        asked = {y for _, y in (tuple(map(float, p.split(","))) for p in
                                lines[1].get("points").split())}
        self.assertEqual(len(asked), 1)
        # The run ends at the asked boost: its last point on the asked line's height.
        self.assertAlmostEqual(points[-1][1], asked.pop(), delta=0.5)
        # Its path on the compressor map ends at the steady row's marker.
        path = [g.find(ns + "polyline") for g in svg.iter(ns + "g")
                if g.get("class") == "spool-path"]
        self.assertEqual(len(path), 1)
        end = tuple(map(float, path[0].get("points").split()[-1].split(",")))
        marker = next(c for g in svg.iter(ns + "g") if g.get("class") == "marker"
                      for c in g.iter(ns + "circle"))
        self.assertAlmostEqual(end[0], float(marker.get("cx")), delta=2)
        self.assertAlmostEqual(end[1], float(marker.get("cy")), delta=2)

    def test_the_table_gives_a_line_a_run(self):
        out = run(ENGINE + ["--rpm", "3500", "--spool-at", "3500"]).stdout
        line = [x for x in out.splitlines() if x.startswith("spool at 3500 rpm: 90 % of 15.0 psi")]
        self.assertEqual(len(line), 1, out)
        out = run(ENGINE + ["--rpm", "3500", "--ramp", "2000:4000:500"]).stdout
        self.assertIn("ramp 2000\u20134000 rpm at 500 rpm/s: ", out)
        # From 2000 rpm the asked 15 psi lies beyond the surge line, as the steady rows say.
        self.assertRegex(out, r"; the compressor surges from \d+\.\d\d to \d+\.\d\d s\)")
        self.assertIn("gate shut psi", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
