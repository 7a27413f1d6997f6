#!/usr/bin/env python3
"""brenvik-sweep's turbine, against the formulas restated here, independently of the
C++: the compressor's side read from the sweep's own columns, the turbine's worked out
from them; the reachable boost checked by the sweep at that boost and 0.01 psi above;
the threshold from the rows. SWEEP names the program."""
import csv
import io
import math
import subprocess
import json
import os
import re
import unittest

SWEEP = os.path.abspath(os.environ["SWEEP"])

# Air's and exhaust's specific heats, BTU/(lb.F); the exhaust's gamma; BTU/min in a hp.
CP_AIR, CP_EXHAUST, GAMMA, BTU_MIN_PER_HP = 0.24, 0.27, 1.33, 42.4072
PASCALS_PER_PSI = 0.45359237 * 9.80665 / 0.0254 ** 2
PSI_PER_BAR = 100000 / PASCALS_PER_PSI

ENGINE = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92",
          "--psi", "2000:6,3500:18,7000:17", "--temp-c", "25", "--turbo-eff", "72",
          "--inter-eff", "75", "--drop-psi", "1.5", "--afr", "12", "--bsfc", "0.55"]

# ENGINE's speeds, every one of which a sweep of it has a row for.
ENGINE_SPEEDS = [float(rpm) for rpm in range(2000, 7001, 500)]


def reached(row):
    """The asked boost reached: the turbine not short, the target reached, the compressor
    in its ok zone."""
    return (row["turbine_zone"] != "short" and row.get("target", "reached") != "unreachable"
            and row.get("map_zone", "ok") == "ok")


# What keeps the speed after a band from the asked boost, by the row's limit.
CAUSES = {"turbine": "the turbine cannot drive it",
          "overspeed": "the shaft would pass its speed limit",
          "choke": "the compressor chokes", "surge": "the compressor surges",
          "map": "the compressor map ends", "": "the power target is out of reach"}


def bands_of(rows):
    """The bands of consecutive speeds that reach the asked boost, from the bottom:
    (first, last, the speed after or None, its limit)."""
    bands = []
    for i, row in enumerate(rows):
        if not reached(row):
            continue
        if i == 0 or not reached(rows[i - 1]):
            bands.append([row["rpm"], row["rpm"], None, None])
        bands[-1][1] = row["rpm"]
        if i + 1 < len(rows) and not reached(rows[i + 1]):
            bands[-1][2:] = rows[i + 1]["rpm"], rows[i + 1].get("limit", "")
    return bands


def threshold_of(rows):
    """The first band's first speed; None where no speed reaches the asked boost."""
    bands = bands_of(rows)
    return float(bands[0][0]) if bands else None


def threshold_line(rows):
    bands = bands_of(rows)
    if not bands:
        return "boost threshold: none from %s to %s rpm\n" % (rows[0]["rpm"], rows[-1]["rpm"])
    line = "boost threshold: %s rpm" % bands[0][0]
    if len(bands) == 1 and bands[0][2] is None:
        return line + "\n"
    for i, (first, last, stop, limit) in enumerate(bands):
        line += (" (the asked boost reached to %s rpm" % last if i == 0 else
                 "; again from %s to %s rpm" % (first, last))
        if stop is not None:
            line += "; at %s rpm %s" % (stop, CAUSES[limit])
    return line + ")\n"


def speeds_of(rows):
    return sorted({float(row["rpm"]) for row in rows})


def sweep(*args):
    done = subprocess.run([SWEEP, *args, "--csv"], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return list(csv.DictReader(io.StringIO(done.stdout)))


# No turbine stage expands further: a balance that needs more is short of power.
HIGHEST_EXPANSION_RATIO = 10


def expected(row, afr, efficiency, inlet_f, back_psi):
    """The turbine that balances the compressor, the whole exhaust through its wheel."""
    air = float(row["mass_flow_lb_min"])
    exhaust = air * (1 + 1 / afr)
    power = air * CP_AIR * (float(row["before_inter_temp_f"]) -
                            float(row["air_temp_f"])) / BTU_MIN_PER_HP
    most = efficiency / 100 * exhaust * CP_EXHAUST * (inlet_f + 460) / BTU_MIN_PER_HP
    k = (GAMMA - 1) / GAMMA
    outlet = float(row["ambient_psia"]) + back_psi
    ratio = (1 - power / most) ** (-1 / k) if power < most else math.inf
    if ratio > HIGHEST_EXPANSION_RATIO:
        return {"exhaust_flow_lb_min": exhaust, "compressor_power_hp": power,
                "turbine_zone": "short"}
    return {"exhaust_flow_lb_min": exhaust, "compressor_power_hp": power,
            "expansion_ratio": ratio, "emap_psi": ratio * outlet - float(row["ambient_psia"]),
            "drive_ratio": ratio * outlet / float(row["outlet_psia"]), "turbine_zone": "ok"}


class Balance(unittest.TestCase):
    def check(self, rows, afr, efficiency, inlet_f, back_psi):
        self.assertEqual(speeds_of(rows), ENGINE_SPEEDS)  # no empty output passes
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

    def test_the_metric_table_keeps_the_turbines_columns_in_bar(self):
        # A weak turbine on cool exhaust: some rows short, with a reachable boost.
        args = [*ENGINE, "--turbine-eff", "2000:3,7000:30", "--egt-f", "2000:700,7000:1500"]
        rows = sweep(*args)
        done = subprocess.run([SWEEP, *args, "--units", "metric"], capture_output=True, text=True,
                              timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()

        def cell(line, label):
            """The right-aligned cell under the label: "" where the row has none."""
            end = lines[0].index(label) + len(label)
            return line[:end].split()[-1] if len(line) >= end and line[end - 1] != " " else ""

        def in_bar(text, decimals):
            return "" if text == "" else "%.*f" % (decimals, float(text) / PSI_PER_BAR)

        table = lines[1:1 + len(rows)]
        self.assertEqual([cell(line, "rpm") for line in table], [r["rpm"] for r in rows])
        for row, line in zip(rows, table):
            with self.subTest(rpm=row["rpm"]):
                self.assertEqual(cell(line, "EMAP bar"), in_bar(row["emap_psi"], 2))
                self.assertEqual(cell(line, "drive"), "%.2f" % float(row["drive_ratio"])
                                 if row["drive_ratio"] else "")
                self.assertEqual(cell(line, "reach bar"), in_bar(row["reachable_psi"], 2))
        self.assertTrue(any(r["reachable_psi"] for r in rows))
        self.assertTrue(any(r["emap_psi"] for r in rows))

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
        rechecked = 0
        for row in short:
            reach = float(row["reachable_psi"])
            self.assertLess(reach, float(row["boost_psi"]))
            self.assertEqual(round(reach, 2), reach)
            self.assertEqual(row["limit"], "turbine")
            at = [*args]
            at[at.index("--rpm") + 1] = row["rpm"]
            if reach <= float(at[at.index("--drop-psi") + 1]):
                continue  # no boost at or below the intercooler's loss can be asked
            rechecked += 1
            # Given to 0.01 psi below the edge, which lies within 0.011 psi above it.
            for boost, zone in ((reach, "ok"), (reach + 0.02, "short")):
                at[at.index("--psi") + 1] = repr(boost)
                self.assertEqual(sweep(*at)[0]["turbine_zone"], zone, (row["rpm"], boost))
        self.assertGreater(rechecked, 3)
        # Where the turbine drives the asked boost (no map to limit it), that is reached.
        self.assertTrue(all(r["reachable_psi"] == r["boost_psi"] for r in rows if r not in short))
        # Without a turbine map no threshold is given: the compressor's side is not known.
        table = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60).stdout
        self.assertNotIn("boost threshold", table)
        js = subprocess.run([SWEEP, *args, "--json"], capture_output=True, text=True,
                            timeout=60).stdout
        self.assertNotIn("boost_threshold_rpm", js)


EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
SMALL = os.path.join(EXAMPLES, "small-compressor.csv")
TURBINE = os.path.join(EXAMPLES, "turbine.csv")


def read_turbine(path):
    """Our turbine CSV, read here: the reference in R and psia, lines of (ratio, flow,
    efficiency) by speed (None for a flow curve)."""
    reference, lines = None, {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("# reference:"):
                t, p = (part.split() for part in line[len("# reference:"):].split(","))
                rankine = {"K": lambda v: v * 1.8, "R": lambda v: v,
                           "C": lambda v: v * 1.8 + 32 + 460, "F": lambda v: v + 460}
                psia = {"bar": PSI_PER_BAR, "psia": 1, "psi": 1, "kPa": PSI_PER_BAR / 100}
                reference = (rankine[t[1]](float(t[0])), float(p[0]) * psia[p[1]])
            elif line and not line.startswith("#") and not line.startswith("curve"):
                name, ratio, flow, eff = line.split(",")
                speed = None if name == "flow" else float(name.split()[1])
                lines.setdefault(speed, []).append((float(ratio), float(flow), float(eff)))
    return reference, lines


def blade_x(speed, ratio):
    """The blade speed ratio's stand-in: corrected speed over sqrt(1 - ER^-(g-1)/g)."""
    return speed / math.sqrt(1 - ratio ** -((GAMMA - 1) / GAMMA))


def fit_law(lines):
    """eta = a x + b x^2 by least squares over every point with a speed: the peak
    (eta_pk, x_pk) = (-a^2/4b, -a/2b), or None where b < 0 < a fails."""
    pts = [(blade_x(s, r), e) for s, p in lines.items() if s is not None for r, _, e in p]
    if not pts:
        return None
    sxx, sx3, sx4 = (sum(x ** k for x, _ in pts) for k in (2, 3, 4))
    sex, sexx = sum(e * x for x, e in pts), sum(e * x * x for x, e in pts)
    det = sxx * sx4 - sx3 ** 2
    if det <= 0:
        return None
    a, b = (sex * sx4 - sexx * sx3) / det, (sxx * sexx - sx3 * sex) / det
    highest = max(e for _, e in pts)
    return (-a * a / (4 * b), -a / (2 * b), highest) if a > 0 and b < 0 else None


def law(fit, speed, ratio):
    s = blade_x(speed, ratio) / fit[1]
    return max(0.0, fit[0] * (2 * s - s * s))


def moved(fit, eff, end_speed, end_ratio, speed, ratio):
    """An end's efficiency moved by the law to another ratio or speed, never above the
    highest the map measured (fit[2]); held without one."""
    if fit is None or speed is None or end_speed is None or law(fit, end_speed, end_ratio) <= 0:
        return eff
    return min(eff * law(fit, speed, ratio) / law(fit, end_speed, end_ratio), fit[2])


def along(points, ratio, speed=None, fit=None):
    """Straight between points; beyond them the flow by the ellipse law through the end
    and the efficiency by the law scaled to the end; choke past the end only where the
    last two points differ by less than 1 % in flow."""
    if ratio < points[0][0] or ratio > points[-1][0]:
        r0, f0, e0 = points[0] if ratio < points[0][0] else points[-1]
        choked = len(points) > 1 and abs(points[-1][1] - points[-2][1]) < 0.01 * points[-1][1]
        zone = "below-map" if ratio < points[0][0] else "choke" if choked else "ok"
        return (f0 * math.sqrt(1 - ratio ** -2) / math.sqrt(1 - r0 ** -2),
                moved(fit, e0, speed, r0, speed, ratio), zone)
    for (ra, fa, ea), (rb, fb, eb) in zip(points, points[1:]):
        if ra <= ratio <= rb:
            t = (ratio - ra) / (rb - ra)
            return fa + t * (fb - fa), ea + t * (eb - ea), "ok"


def read_at(lines, speed, ratio):
    speeds = sorted(s for s in lines if s is not None)
    if None in lines:
        return along(lines[None], ratio)
    if speed is None:
        # Every point as one curve in order of ratio, equal ratios in order of speed.
        return along(sorted((p for s in speeds for p in lines[s]), key=lambda p: p[0]), ratio)
    fit = fit_law(lines)
    if speed in lines:
        return along(lines[speed], ratio, speed, fit)
    if speed < speeds[0] or speed > speeds[-1]:  # the nearest line, moved to the speed
        near = speeds[0] if speed < speeds[0] else speeds[-1]
        flow, eff, zone = along(lines[near], ratio, near, fit)
        return flow, moved(fit, eff, near, ratio, speed, ratio), zone
    upper = next(s for s in speeds if s >= speed)
    lower = speeds[speeds.index(upper) - 1]
    a, b = lines[lower], lines[upper]
    t = (speed - lower) / (upper - lower)
    # Flow at the same ratio; efficiency at the same share along the two lines' spans.
    low = a[0][0] + t * (b[0][0] - a[0][0])
    high = a[-1][0] + t * (b[-1][0] - a[-1][0])
    share = (ratio - low) / (high - low) if high > low else 0
    fa, fb = along(a, ratio, lower, fit)[0], along(b, ratio, upper, fit)[0]
    ea = along(a, a[0][0] + share * (a[-1][0] - a[0][0]), lower, fit)[1]
    eb = along(b, b[0][0] + share * (b[-1][0] - b[0][0]), upper, fit)[1]
    near = a if t < 0.5 else b
    choked = len(near) > 1 and abs(near[-1][1] - near[-2][1]) < 0.01 * near[-1][1]
    zone = "below-map" if ratio < low else "choke" if ratio > high and choked else "ok"
    return fa + t * (fb - fa), ea + t * (eb - ea), zone


def solve(f, low, high):
    for _ in range(200):
        middle = (low + high) / 2
        if f(middle) < 0:
            low = middle
        else:
            high = middle
    return high


def read_table(path, vane):
    """A bench's table, read here: reference from the %-comment, rows of VNT, NT, PRT,
    WT (kg/s) and ETAT (a fraction) at one vane position."""
    lines, reference = {}, None
    with open(path) as f:
        for line in f:
            if "P reference:" in line:
                pascals = float(line.split("P reference:")[1].split("Pa")[0])
                kelvin = float(line.split("T reference:")[1].split()[0])
                reference = (kelvin * 1.8, pascals / PASCALS_PER_PSI)
            elif line.strip() and not line.startswith("%"):
                v, nt, prt, wt, eta = (float(x) for x in line.split())
                if v == vane:
                    lines.setdefault(nt, []).append((prt, wt * 60 / 0.45359237, eta * 100))
    return reference, {s: sorted(p) for s, p in lines.items()}


def expected_on_map(row, path, afr, inlet_f, back_psi, map_read=None, factor=1):
    """The wastegate's share of the exhaust: the map's flow at the turbine's inlet sets
    the ratio at which the gate shuts; short when even then the wheel cannot drive the
    compressor."""
    (t_ref, p_ref), lines = map_read or read_turbine(path)
    # The lines, or a reader of them at (speed, ratio).
    read = lines if callable(lines) else (lambda speed, ratio: read_at(lines, speed, ratio))
    air = float(row["mass_flow_lb_min"])
    exhaust = air * (1 + 1 / afr)
    power = air * CP_AIR * (float(row["before_inter_temp_f"]) -
                            float(row["air_temp_f"])) / BTU_MIN_PER_HP
    ambient = float(row["ambient_psia"])
    p4, t3 = ambient + back_psi, inlet_f + 460
    shaft = float(row["turbo_speed_rpm"]) if row.get("turbo_speed_rpm") else None
    speed = None if shaft is None else shaft * math.sqrt(t_ref / t3)
    k = (GAMMA - 1) / GAMMA

    def wheel(ratio):
        return read(speed, ratio)[0] * ratio * p4 / p_ref / math.sqrt(t3 / t_ref)

    def turbine_power(ratio, flow):
        eff = read(speed, ratio)[1] * factor
        return eff / 100 * flow * CP_EXHAUST * t3 * (1 - ratio ** -k) / BTU_MIN_PER_HP

    # Beyond the highest ratio a stage expands, the gate passes what the wheel cannot.
    shut = min(HIGHEST_EXPANSION_RATIO, solve(lambda r: wheel(r) - exhaust, 1, 1000))
    if turbine_power(shut, exhaust) < power:
        ratio, zone, gate = shut, "short", 0
    else:
        ratio = solve(lambda r: turbine_power(r, wheel(r)) - power, 1, shut)
        zone, gate = read(speed, ratio)[2], 100 * (1 - wheel(ratio) / exhaust)
    flow, eff, _ = read(speed, ratio)
    eff *= factor
    return {"expansion_ratio": ratio, "emap_psi": ratio * p4 - ambient,
            "drive_ratio": ratio * p4 / float(row["outlet_psia"]), "wastegate_pct": gate,
            "turbine_eff_pct": eff, "turbine_corrected_flow_lb_min": flow, "turbine_zone": zone}


def read_positions(path):
    """Every vane position of a bench's table: the reference and {vane: lines}."""
    positions = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("%"):
                positions.setdefault(float(line.split()[0]), None)
    for vane in positions:
        reference, positions[vane] = read_table(path, vane)
    return reference, positions


def at_vane(positions, vane):
    """A reader of the table at a vane position: straight between the two positions
    around it, the zone of the nearer."""
    vanes = sorted(positions)
    upper = next(i for i, v in enumerate(vanes) if v >= vane or i == len(vanes) - 1)
    if vanes[upper] == vane or upper == 0:
        return lambda speed, ratio: read_at(positions[vanes[upper]], speed, ratio)
    low, high = vanes[upper - 1], vanes[upper]
    t = (vane - low) / (high - low)

    def read(speed, ratio):
        (fa, ea, za), (fb, eb, zb) = (read_at(positions[v], speed, ratio) for v in (low, high))
        return fa + t * (fb - fa), ea + t * (eb - ea), za if t < 0.5 else zb
    return read


class MappedTurbine(unittest.TestCase):
    def check(self, rows, path, afr, inlet_f, back_psi, map_read=None):
        self.assertEqual(speeds_of(rows), ENGINE_SPEEDS)  # no empty output passes
        for row in rows:
            self.check_row(row, path, afr, inlet_f(float(row["rpm"])), back_psi, map_read)

    def check_row(self, row, path, afr, inlet_f, back_psi, map_read):
        want = expected_on_map(row, path, afr, inlet_f, back_psi, map_read)
        for key, value in want.items():
            if isinstance(value, str):
                self.assertEqual(row[key], value, (row["rpm"], key))
            else:
                # Within 0.2 %, or 0.01 of a percentage point near a shut gate.
                self.assertLessEqual(abs(float(row[key]) - value),
                                     max(0.002 * abs(value), 0.01 if key == "wastegate_pct"
                                         else 0),
                                     "%s at %s: %s, not %r" % (key, row["rpm"], row[key], value))

    def test_speed_lines_a_wastegate_egt_in_celsius_and_back_pressure(self):
        engine = list(ENGINE)
        engine[engine.index("--turbo-eff") + 1] = "map"
        args = [*engine, "--map", SMALL, "--turbine", TURBINE, "--egt-c", "2000:750,7000:900",
                "--back-psi", "1"]
        rows = sweep(*args)
        self.check(rows, TURBINE, 12, lambda rpm: (750 + (rpm - 2000) / 5000 * 150) * 1.8 + 32, 1)
        self.assertTrue(any(float(r["wastegate_pct"]) > 5 for r in rows))
        # The threshold counts the compressor: its surge rows are not reached.
        self.assertTrue(any(r["map_zone"] == "surge" and r["turbine_zone"] != "short"
                            for r in rows))
        table = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60).stdout
        self.assertIn(threshold_line(rows), table)

    def test_a_variable_vane_bench_table_at_each_position(self):
        table = os.path.join(EXAMPLES, "vnt-turbine.txt")
        engine = list(ENGINE)
        engine[engine.index("--turbo-eff") + 1] = "map"
        results = []
        for vane in (0.2, 0.8):
            rows = sweep(*engine, "--map", SMALL, "--turbine", table, "--vane", str(vane))
            self.check(rows, table, 12, lambda rpm: 1600, 0, read_table(table, vane))
            results.append([r["emap_psi"] for r in rows])
        self.assertNotEqual(*results)  # the vanes matter

    def test_a_vane_between_the_positions_and_a_schedule_over_rpm(self):
        table = os.path.join(EXAMPLES, "vnt-turbine.txt")
        reference, positions = read_positions(table)
        schedules = {"0.5": lambda rpm: 0.5,
                     "2000:0.2,7000:0.8": lambda rpm: 0.2 + (rpm - 2000) / 5000 * 0.6}
        for vane, position_at in schedules.items():
            rows = sweep(*ENGINE, "--map", SMALL, "--turbine", table, "--vane", vane)
            self.assertEqual(speeds_of(rows), ENGINE_SPEEDS)
            for row in rows:
                position = position_at(float(row["rpm"]))
                self.assertAlmostEqual(float(row["vane"]), position, places=12)
                self.check_row(row, table, 12, 1600, 0, (reference, at_vane(positions, position)))
        # A table of one position needs no --vane: its rows are read there.
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            one = os.path.join(folder, "one-position.txt")
            with open(table) as f, open(one, "w") as g:
                g.write("".join(l for l in f if not l.strip().startswith("0.8")))
            rows = sweep(*ENGINE, "--map", SMALL, "--turbine", one)
        self.assertEqual(speeds_of(rows), ENGINE_SPEEDS)
        for row in rows:
            self.assertEqual(float(row["vane"]), 0.2)
            self.check_row(row, table, 12, 1600, 0, (reference, positions[0.2]))

    def test_the_vane_solved_where_the_shut_gate_drives_the_asked_boost(self):
        import tempfile
        # The example table's turbine made larger (flows 2.5 times): the example engine's
        # rows then need the vanes closed, between and open.
        with open(os.path.join(EXAMPLES, "vnt-turbine.txt")) as f:
            text = "".join(line if line.startswith("%") else
                           "\t".join(line.split()[:3] + ["%.4f" % (float(line.split()[3]) * 2.5),
                                                         line.split()[4]]) + "\n"
                           for line in f)
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "large-vnt.txt")
            with open(table, "w") as f:
                f.write(text)
            rows = sweep(*ENGINE, "--map", SMALL, "--turbine", table, "--vane", "solve")
            reference, positions = read_positions(table)
        self.assertEqual(speeds_of(rows), ENGINE_SPEEDS)
        closed, opened = 0.2, 0.8  # the open position's map passes more
        where = set()
        for row in rows:
            def drives(vane):
                want = expected_on_map(row, table, 12, 1600, 0,
                                       (reference, at_vane(positions, vane)))
                return want["turbine_zone"] != "short"
            if not drives(closed):
                solved = closed
            elif drives(opened):
                solved = opened
            else:  # the most open position that drives it
                low, high = closed, opened
                for _ in range(60):
                    middle = (low + high) / 2
                    low, high = (middle, high) if drives(middle) else (low, middle)
                solved = low
            self.assertAlmostEqual(float(row["vane"]), solved, delta=1e-6, msg=row["rpm"])
            # Restated a hair closed of the solved position, where the turbine drives.
            self.check_row(row, table, 12, 1600, 0,
                           (reference, at_vane(positions, float(row["vane"]) - 1e-9)))
            where.add("closed" if solved == closed else "open" if solved == opened else "between")
            if solved not in (closed, opened):
                self.assertLess(float(row["wastegate_pct"]), 0.01, row["rpm"])  # the gate shut
        self.assertEqual(where, {"closed", "between", "open"})

    def test_a_digitizers_export_reads_as_our_csv(self):
        import tempfile
        (_, _), lines = read_turbine(TURBINE)
        engine = list(ENGINE)
        engine[engine.index("--turbo-eff") + 1] = "map"
        with tempfile.TemporaryDirectory() as folder:
            ours = os.path.join(folder, "ours.csv")
            with open(ours, "w") as f:
                f.write("# reference: 288 K, 1 bar\ncurve,expansion_ratio,corrected_flow_kg_s\n")
                for speed, points in lines.items():
                    for ratio, flow, _ in points:
                        f.write("speed %d,%r,%r\n" % (speed, ratio, flow / 132.27735731092653))
            # The export: a dataset a curve, X and Y pairs side by side; an efficiency
            # curve against the ratio.
            eff = [(1.2, 60), (2.0, 70), (3.0, 64)]
            sets = [("speed %d" % speed, [(r, f / 132.27735731092653) for r, f, _ in points])
                    for speed, points in lines.items()] + [("eff", eff)]
            rows = max(len(p) for _, p in sets)
            exported = os.path.join(folder, "export.csv")
            with open(exported, "w") as f:
                f.write("# reference: 288 K, 1 bar\n")
                f.write(",".join("%s," % n for n, _ in sets)[:-1] + "\n")
                f.write(",".join("X,Y" for _ in sets) + "\n")
                for i in range(rows):
                    f.write(",".join("%r,%r" % p[i] if i < len(p) else "," for _, p in sets) + "\n")
            common = [*engine, "--map", SMALL, "--turbine-eff", "66"]
            mine = sweep(*common, "--turbine", exported, "--turbine-flow-unit", "kg_s")
            self.assertEqual(mine, sweep(*common, "--turbine", ours))
            # With the export's efficiency curve: straight between its points, the
            # nearest end's outside them.
            rows = sweep(*engine, "--map", SMALL, "--turbine", exported,
                         "--turbine-flow-unit", "kg_s")
            for row in rows:
                ratio = float(row["expansion_ratio"])
                effs = [e for r, e in eff]
                want = effs[0] if ratio <= 1.2 else effs[-1] if ratio >= 3.0 else next(
                    ea + (ratio - ra) / (rb - ra) * (eb - ea)
                    for (ra, ea), (rb, eb) in zip(eff, eff[1:]) if ra <= ratio <= rb)
                self.assertTrue(math.isclose(float(row["turbine_eff_pct"]), want, rel_tol=2e-3),
                                (row["rpm"], row["turbine_eff_pct"], want))

    def test_a_flow_curve_below_the_map_choked_and_short_twin_turbos_at_altitude(self):
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "flow.csv")
            with open(path, "w") as f:
                f.write("# made up for Brenvik's tests\n# reference: 500 R, 14.7 psia\n"
                        "curve,expansion_ratio,corrected_flow_lb_min,efficiency_pct\n"
                        "flow,1.6,4,60\nflow,2.2,7,70\nflow,2.8,8,66\nflow,2.85,8.05,65\n")
            # A low boost at 2000 rpm, where the wheel runs below the map's ratios.
            engine = list(ENGINE)
            engine[engine.index("--psi") + 1] = "2000:2,3500:18,7000:17"
            args = [*engine, "--turbos", "2", "--altitude-ft", "4000", "--turbine", path,
                    "--egt-f", "900"]
            rows = sweep(*args)
            self.check(rows, path, 12, lambda rpm: 900, 0)
            zones = {r["turbine_zone"] for r in rows}
            self.assertTrue({"below-map", "choke", "short"} <= zones, zones)
            for row in rows:
                if row["turbine_zone"] == "short":
                    at = [*args]
                    at[at.index("--rpm") + 1] = row["rpm"]
                    for boost, zone in ((float(row["reachable_psi"]), False),
                                        (float(row["reachable_psi"]) + 0.02, True)):
                        at[at.index("--psi") + 1] = repr(boost)
                        self.assertEqual(sweep(*at)[0]["turbine_zone"] == "short", zone)


REAL_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables")


class ExtendedFigures(unittest.TestCase):
    """A real bench pair on a 2.0 litre engine: every turbine figure read by the map's
    extension rules carries the mark in the table."""
    @staticmethod
    def real(cc="2000", psi="20", vane="60"):
        return ["--cc", cc, "--rpm", "2000:7000:250", "--ve", "95", "--psi", psi, "--temp-c",
                "25", "--turbo-eff", "map", "--inter-eff", "70", "--afr", "12", "--bsfc", "0.55",
                "--map", os.path.join(REAL_TABLES, "c316-compressor.txt"),
                "--turbine", os.path.join(REAL_TABLES, "gt35-vnt-turbine.txt"), "--vane", vane]

    REAL = real.__func__()

    def table(self):
        done = subprocess.run([SWEEP, *self.REAL], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stdout.splitlines()
        # Right-aligned columns: each cell ends where its name does.
        names = [m.group() for m in re.finditer(r"\S+(?: \S+)*", lines[0])]
        ends = [m.end() for m in re.finditer(r"\S+(?: \S+)*", lines[0])]
        return [{n: line[a:b].strip() for n, a, b in zip(names, [0] + ends, ends)}
                for line in lines[1:] if line[:1].isdigit()]

    def test_the_balances_figures_are_marked_where_its_reading_is_extrapolated(self):
        rows, table = sweep(*self.REAL), self.table()
        self.assertEqual([r["rpm"] for r in rows], [t["rpm"] for t in table])
        kinds = {r["turbine_reading"] for r in rows}
        self.assertTrue({"extrapolated", "interpolated"} <= kinds, kinds)  # both come up
        for row, shown in zip(rows, table):
            marked = row["turbine_reading"] == "extrapolated"
            for column in ("EMAP", "drive", "wg%"):
                with self.subTest(rpm=row["rpm"], column=column):
                    self.assertEqual(shown[column].endswith("~"), marked, shown[column])


    def test_the_threshold_is_the_first_band_and_says_what_ends_it(self):
        """3.0 litres at 25 psi: the turbo makes it from low down, and the compressor's
        speed runs out near the top: the threshold is where the first band starts."""
        args = self.real("3000", "25", "40")
        rows = sweep(*args)
        bands = bands_of(rows)
        self.assertTrue(bands and bands[0][2] is not None, bands)  # it ends below the top
        done = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60)
        self.assertIn("\n" + threshold_line(rows), done.stdout)
        self.assertIn("(the asked boost reached to", done.stdout)
        data = json.loads(subprocess.run([SWEEP, *args, "--json"], capture_output=True,
                                         text=True, timeout=60).stdout)
        self.assertEqual(data["boost_threshold_rpm"], float(bands[0][0]))
        self.assertEqual([[b["from_rpm"], b["to_rpm"], b["stop_rpm"], b["stop"]]
                          for b in data["boost_bands"]],
                         [[float(f), float(t), None if s is None else float(s), limit or ""]
                          for f, t, s, limit in bands])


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
             "brenvik-sweep: --turbine-eff \"65\": needs --afr: the exhaust is "
             "the air and its fuel\n"),
            ([*ENGINE, "--egt-f", "1500"],
             "brenvik-sweep: --egt-f \"1500\": needs --turbine-eff or --turbine\n"),
            ([*ENGINE, "--back-psi", "1"],
             "brenvik-sweep: --back-psi \"1\": needs --turbine-eff or --turbine\n"),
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

    def test_a_table_of_several_vane_positions_needs_one(self):
        table = os.path.join(EXAMPLES, "vnt-turbine.txt")
        self.assertEqual(self.fault(*ENGINE, "--turbine", table),
                         "brenvik-sweep: --turbine: %s: the table holds the vane positions "
                         "0.2, 0.8: pick one with --vane\n" % table)
        self.assertEqual(self.fault(*ENGINE, "--turbine", table, "--vane", "0.9"),
                         "brenvik-sweep: --turbine: %s: no vane position 0.9; the table has "
                         "0.2, 0.8\n" % table)
        self.assertEqual(self.fault(*ENGINE, "--turbine", table, "--vane", "2000:0.2,7000:1"),
                         "brenvik-sweep: --vane: no vane position 1 in %s; the table has "
                         "0.2, 0.8\n" % table)
        self.assertEqual(self.fault(*ENGINE, "--turbine", TURBINE, "--vane", "solve"),
                         "brenvik-sweep: --vane: no turbine map is a variable-vane table: none "
                         "has vane positions\n")
        self.assertEqual(self.fault(*ENGINE, "--turbine", table, "--vane", "shut"),
                         "brenvik-sweep: --vane \"shut\": not a number; give a position, "
                         "RPM:POSITION points or solve\n")
        self.assertEqual(self.fault(*ENGINE, "--turbine-eff", "65", "--vane", "0.5"),
                         "brenvik-sweep: --vane \"0.5\": needs --turbine\n")

    def test_each_fault_of_a_turbine_map_names_its_line(self):
        import tempfile
        head = "# made up\n# reference: 288 K, 1 bar\ncurve,expansion_ratio,corrected_flow_lb_min\n"
        cases = [
            (head + "flow,1.5,10\nflow,1,12\n",
             ":5: the expansion ratio \"1\" is not a number above 1"),
            (head + "flow,1.5,10\nflow,1.4,12\n",
             ":5: the expansion ratio \"1.4\" does not rise along its curve (1.5 at line 4)"),
            (head + "flow,1.5,10\nflow,2,9\n",
             ":5: the flow \"9\" falls as the ratio rises (10 at line 4): a digitizing slip?"),
            (head + "flow,1.5,10\nspeed 50000,2,12\n",
             ":5: a map has one flow curve or lines of speed, not both"),
            (head + "surge,1.5,10\n", ":4: unknown curve \"surge\" (flow, or speed RPM)"),
            (head.replace("# reference: 288 K, 1 bar\n", "") + "flow,1.5,10\nflow,2,12\n",
             ": states no reference of its corrected flow: add a line \"# reference: T UNIT, "
             "P UNIT\" or give --turbine-reference"),
            (head + "flow,1.5,10\n", ": the curve flow has fewer than 2 points"),
            # Beyond what any turbine's map holds.
            (head + "flow,1.5,10\nflow,25,20\n",
             ":5: the expansion ratio 25 is out of range (at most 20)"),
            (head + "speed 5e5,1.5,10\n",
             ":4: the speed 500000 rpm is out of range (at most 400000 rpm)"),
            (head + "flow,1.5,10\nflow,2,1e300\n",
             ":5: the flow 1e+300 lb/min is out of range (at most 1000 lb/min)"),
            ("# reference: 288 K, 1 bar\ncurve,expansion_ratio,flow\n",
             ":2: unknown column \"flow\""),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "t.csv")
            for text, message in cases:
                with self.subTest(message=message):
                    with open(path, "w") as f:
                        f.write(text)
                    self.assertEqual(self.fault(*ENGINE, "--turbine-eff", "65", "--turbine", path),
                                     "brenvik-sweep: --turbine: %s%s\n" % (path, message))
            with open(path, "w") as f:
                f.write(head + "flow,1.5,10\nflow,2,12\n")
            self.assertEqual(self.fault(*ENGINE, "--turbine", path),
                             "brenvik-sweep: --turbine: %s gives no efficiency at every point: "
                             "give --turbine-eff\n" % path)
            self.assertEqual(
                self.fault(*ENGINE, "--turbine-eff", "65", "--turbine", path, "--turbine", path),
                "brenvik-sweep: --turbine: give one turbine map for every --map, or one per "
                "--map (2 turbine maps, 0 compressor maps)\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
