#!/usr/bin/env python3
"""brenvik-sweep with test benches' tables, a compressor's and a turbine's: the
compressor map's reading (zone, efficiency, shaft speed) restated here from the measured
points, the turbine's balance by turbine_test's restatement, the boost threshold from
the rows. SWEEP names the program."""
import math
import os
import re
import subprocess
import tempfile
import unittest

from turbine_test import (ENGINE, EXAMPLES, PASCALS_PER_PSI, expected_on_map, read_table,
                          sweep, threshold_line)

SWEEP = os.path.abspath(os.environ["SWEEP"])
COMPRESSOR = os.path.join(EXAMPLES, "bench-compressor.txt")
VNT = os.path.join(EXAMPLES, "vnt-turbine.txt")
LB_MIN_PER_KG_S = 60 / 0.45359237
# The corrected flow's reference everywhere in the sweep: 545 R and 13.95 psia.
OUR_RANKINE, OUR_PSIA = 545, 13.95


def read_compressor(path):
    """The table, read here: {speed: [(flow lb/min at our reference, ratio, eff %)]} in
    rising flow, and the speed limit in rpm."""
    lines, rankine, psia, limit = {}, None, None, None
    with open(path) as f:
        for line in f:
            if "P reference:" in line:
                psia = float(line.split("P reference:")[1].split("Pa")[0]) / PASCALS_PER_PSI
                rankine = float(line.split("T reference:")[1].split()[0]) * 1.8
            elif "SpeedLimit" in line:
                limit = float(line.rsplit(":", 1)[1]) * 1000
            elif line.strip() and not line.startswith("%"):
                nc, wc, prc, etac = (float(x) for x in line.split())
                flow = wc * LB_MIN_PER_KG_S * math.sqrt(rankine / OUR_RANKINE) * OUR_PSIA / psia
                lines.setdefault(nc, []).append((flow, prc, etac * 100))
    return {s: sorted(p) for s, p in lines.items()}, limit


# Air's (gamma - 1) / gamma as the model rounds it: the similarity's pressure rise is
# PR^K - 1, proportional to the shaft speed squared; the flow to the speed.
K = 0.283


def head(ratio):
    return ratio ** K - 1


def line_ratio(points, flow):
    """A speed line's ratio at a flow and whether it was read beyond the measured points:
    straight between points; before the first, the first's ratio; beyond the last, on
    along the last segment while it falls, down to a ratio of 1 (None past that)."""
    if flow < points[0][0]:
        return points[0][1], True
    for i, (f, r, _) in enumerate(points):
        if flow == f:
            return r, False
        if i and flow < f:
            fa, ra, _ = points[i - 1]
            return ra + (r - ra) * (flow - fa) / (f - fa), False
    (fa, ra, _), (fb, rb, _) = points[-2], points[-1]
    if not (fb > fa and rb < ra):
        return None, True
    r = rb + (rb - ra) / (fb - fa) * (flow - fb)
    return (r if r > 1 else None), True


def eff_along(points, flow):
    if flow <= points[0][0] or flow >= points[-1][0]:
        return (points[0] if flow <= points[0][0] else points[-1])[2]
    for (fa, _, ea), (fb, _, eb) in zip(points, points[1:]):
        if fa <= flow <= fb:
            return ea + (eb - ea) * (flow - fa) / (fb - fa)


def flow_at_ratio(line, ratio):
    """Along a line of (flow, ratio) points in order: the flow where it crosses the
    ratio, None if it never does."""
    for (fa, ra), (fb, rb) in zip(line, line[1:]):
        if min(ra, rb) <= ratio <= max(ra, rb):
            return fa if ra == rb else fa + (fb - fa) * (ratio - ra) / (rb - ra)


def growth(lines, a, b):
    """How flow and pressure rise grow with shaft speed between the lines of speeds a and
    b: flow as N^f from the lines' mean flows (first and last points), pressure rise as
    N^h from their largest; the fan laws (1, 2) with one line or no growth."""
    if a is None:
        return 1, 2
    span = math.log(b / a)
    mean = [(lines[s][0][0] + lines[s][-1][0]) / 2 for s in (a, b)]
    most = [max(head(r) for _, r, _ in lines[s]) for s in (a, b)]
    f, h = math.log(mean[1] / mean[0]) / span, math.log(most[1] / most[0]) / span
    return (f, h) if f > 0 and h > 0 else (1, 2)


def moved(points, speed, grow, rpm, flow):
    """The line moved to rpm, at a flow: its pressure rise (0 where it has run out), the
    flow moved back onto the line and whether that was read beyond its points."""
    scale = rpm / speed
    back = flow / scale ** grow[0]
    r, extended = line_ratio(points, back)
    return (scale ** grow[1] * head(r) if r is not None else 0), back, extended


def low_speed_loss(lines):
    """Below the lowest line 1/eta (a fraction) gains loss x (1/n^2 - 1/n_line^2): a loss
    that stays while the work falls with n^2, through the two lowest lines' peaks; 0 where
    the lower line's peak is not below the upper's."""
    speeds = sorted(lines)
    if len(speeds) < 2:
        return 0
    peak = [max(e for _, _, e in lines[s]) / 100 for s in speeds[:2]]
    loss = (1 / peak[0] - 1 / peak[1]) / (speeds[0] ** -2 - speeds[1] ** -2)
    return max(loss, 0)


def eff_moved(lines, speed, on_line, rpm):
    """A line's efficiency at a flow on it, the line moved to rpm: less by the low-speed
    loss below the line's speed."""
    eff = eff_along(lines[speed], on_line)
    if rpm >= speed:
        return eff
    return 100 / (100 / eff + low_speed_loss(lines) * (rpm ** -2 - speed ** -2))


def speed_for(low, high, want, head_at):
    """The speed in [low, high] where head_at (rising with it) meets want; None if not."""
    if not (head_at(low) <= want * (1 + 1e-9) and head_at(high) >= want * (1 - 1e-9)):
        return None  # a point on an end of the bracket is within it
    for _ in range(50):
        middle = (low + high) / 2
        if head_at(middle) < want:
            low = middle
        else:
            high = middle
    return high if abs(head_at(high) - want) <= 1e-9 * want else None


def zone_by_lines(lines, flow, ratio):
    """Zone and surge margin from the surge line (each line's first point) and the choke
    line (each line's last)."""
    speeds = sorted(lines)
    surge = [lines[s][0][:2] for s in speeds]
    choke = [lines[s][-1][:2] for s in speeds]
    surge_flow = flow_at_ratio(surge, ratio)
    if surge_flow is None and ratio < min(r for _, r in surge):
        surge_flow = min(surge, key=lambda p: p[1])[0]
    if surge_flow is None:
        return "off-map", None
    margin = (flow - surge_flow) / surge_flow * 100
    if flow < surge_flow:
        return "surge", margin
    choke_flow = flow_at_ratio(choke, ratio)
    if choke_flow is None:
        choke_flow = (choke[0] if ratio < choke[0][1] else choke[-1])[0]
    return ("choke" if flow > choke_flow else "ok"), margin


def reading(lines, flow, ratio, limit=None):
    """Zone, surge margin, efficiency, shaft speed and reading of a point, by the map's
    rules: between two lines on both moved to the point's speed and blended by its share
    of the way; below the lowest and above the highest (to the speed limit) on the
    nearest line moved; beyond every line's end, nothing."""
    speeds = sorted(lines)
    top = speeds[-1]
    want = head(ratio)
    at = {s: line_ratio(lines[s], flow) for s in speeds}
    reach = [s for s in speeds if at[s][0] is not None]
    below = [s for s in reach if at[s][0] <= ratio]
    above = [s for s in reach if at[s][0] >= ratio]

    def outside(zone, margin):
        return {"map_zone": zone, "surge_margin_pct": margin, "map_eff_pct": None,
                "turbo_speed_rpm": None, "map_reading": "outside"}

    def on_moved(speed, grow, rpm):
        points = lines[speed]
        scale = (rpm / speed) ** grow[0]
        on_line = flow / scale
        surge_flow = points[0][0] * scale
        zone = "surge" if on_line < points[0][0] else "choke" if on_line > points[-1][0] else "ok"
        return {"map_zone": zone, "surge_margin_pct": (flow - surge_flow) / surge_flow * 100,
                "map_eff_pct": eff_moved(lines, speed, on_line, rpm), "turbo_speed_rpm": rpm,
                "map_reading": "extrapolated"}
    if not above and (not below or below[-1] != top):
        zone, margin = zone_by_lines(lines, flow, ratio)
        return outside("choke" if zone == "ok" else zone, margin)
    if not above:
        grow = growth(lines, speeds[-2] if len(speeds) > 1 else None, top)
        rpm = speed_for(top, max(limit or 0, top), want,
                        lambda n: moved(lines[top], top, grow, n, flow)[0])
        if rpm is not None:
            return on_moved(top, grow, rpm)
        zone, margin = zone_by_lines(lines, flow, ratio)
        return outside(zone if zone == "off-map" else "overspeed", margin)
    if not below:
        grow = growth(lines, speeds[0], speeds[1]) if len(speeds) > 1 else (1, 2)
        rpm = speed_for(above[0] * 1e-3, above[0], want,
                        lambda n: moved(lines[above[0]], above[0], grow, n, flow)[0])
        if rpm is not None:
            return on_moved(above[0], grow, rpm)
        zone, margin = zone_by_lines(lines, flow, ratio)  # right of the moved line's end
        return outside("choke" if zone == "ok" else zone, margin)
    lo, hi = below[-1], above[0]
    zone, margin = zone_by_lines(lines, flow, ratio)
    if zone == "off-map":
        return outside(zone, margin)
    if lo == hi:  # on a measured line
        r, extended = at[lo]
        on_point = any(f == flow for f, _, _ in lines[lo])
        return {"map_zone": zone, "surge_margin_pct": margin,
                "map_eff_pct": eff_along(lines[lo], flow), "turbo_speed_rpm": lo,
                "map_reading": "extrapolated" if extended else
                "measured" if on_point else "interpolated"}
    grow = growth(lines, lo, hi)

    def blended(n):
        t = (n - lo) / (hi - lo)
        return (1 - t) * moved(lines[lo], lo, grow, n, flow)[0] + \
            t * moved(lines[hi], hi, grow, n, flow)[0]
    rpm = speed_for(lo, hi, want, blended)
    if rpm is None:  # the moved lines run out before the point: by the ratio
        rpm = lo + (hi - lo) * (ratio - at[lo][0]) / (at[hi][0] - at[lo][0])
    t = (rpm - lo) / (hi - lo)
    _, back_lo, ext_lo = moved(lines[lo], lo, grow, rpm, flow)
    _, back_hi, ext_hi = moved(lines[hi], hi, grow, rpm, flow)
    return {"map_zone": zone, "surge_margin_pct": margin,
            "map_eff_pct": (1 - t) * eff_along(lines[lo], back_lo) +
            t * eff_along(lines[hi], back_hi), "turbo_speed_rpm": rpm,
            "map_reading": "extrapolated" if ext_lo or ext_hi else "interpolated"}


def engine_on_map():
    engine = list(ENGINE)
    engine[engine.index("--turbo-eff") + 1] = "map"
    return engine


class BenchTables(unittest.TestCase):
    def check_compressor(self, rows, lines, limit=None):
        for row in rows:
            want = reading(lines, float(row["corrected_flow_lb_min"]),
                           float(row["pressure_ratio"]), limit)
            for key, value in want.items():
                with self.subTest(rpm=row["rpm"], key=key):
                    if value is None:
                        self.assertEqual(row[key], "")
                    elif isinstance(value, str):
                        self.assertEqual(row[key], value)
                    else:
                        self.assertTrue(math.isclose(float(row[key]), value, rel_tol=1e-9),
                                        (row[key], value))

    def test_a_compressor_and_a_turbine_table_give_the_restated_turbo(self):
        lines, limit = read_compressor(COMPRESSOR)
        args = [*engine_on_map(), "--map", COMPRESSOR, "--turbine", VNT, "--vane", "0.8",
                "--back-psi", "0.5"]
        rows = sweep(*args)
        self.check_compressor(rows, lines, limit)
        zones = {r["map_zone"] for r in rows}
        self.assertTrue({"surge", "ok"} <= zones, zones)
        turbine = read_table(VNT, 0.8)
        for row in rows:
            want = expected_on_map(row, VNT, 12, 1600, 0.5, turbine)
            for key, value in want.items():
                with self.subTest(rpm=row["rpm"], key=key):
                    if isinstance(value, str):
                        self.assertEqual(row[key], value)
                    else:  # within 0.2 %, or 0.01 of a percentage point near a shut gate
                        self.assertLessEqual(
                            abs(float(row[key]) - value),
                            max(0.002 * abs(value), 0.01 if key == "wastegate_pct" else 0))
        short = [r for r in rows if r["turbine_zone"] == "short"]
        self.assertTrue(short and len(short) < len(rows))

        def at_boost(row, boost):
            at = list(args)
            at[at.index("--rpm") + 1] = row["rpm"]
            at[at.index("--psi") + 1] = repr(boost)
            return sweep(*at)[0]

        def made(row):
            """The turbine drives it (by turbine_test's restatement) and the compressor is
            in its ok zone."""
            driven = expected_on_map(row, VNT, 12, 1600, 0.5, turbine)["turbine_zone"] != "short"
            return driven and row["map_zone"] == "ok" and row["map_reading"] != "outside"
        for row in rows:  # the asked boost where it is made, else the highest made below it
            with self.subTest(rpm=row["rpm"]):
                if row["limit"] == "":
                    self.assertEqual(row["reachable_psi"], row["boost_psi"])
                    continue
                self.assertNotEqual(row["reachable_psi"], row["boost_psi"])
                if row["reachable_psi"] == "":
                    continue  # the compressor is in its ok zone at no lower boost
                reach = float(row["reachable_psi"])
                if reach <= float(args[args.index("--drop-psi") + 1]):
                    continue  # no boost at or below the intercooler's loss can be asked
                self.assertEqual(round(reach, 2), reach)
                self.assertTrue(made(at_boost(row, reach)), reach)
                self.assertFalse(made(at_boost(row, reach + 0.02)), reach)
        self.assertTrue(any(r["reachable_psi"] not in ("", r["boost_psi"]) for r in rows))
        # With the gate shut, the turbine drives the compressor up to the boost given, and
        # where the turbine's power is what stops it, not 0.02 psi further.
        for row in rows[::3]:
            with self.subTest(rpm=row["rpm"], gate="shut"):
                shut = float(row["gate_shut_psi"])
                self.assertIn(row["gate_shut_limit"], ("turbine", "surge", "choke", "overspeed",
                                                       "map"))
                there = at_boost(row, shut)
                self.assertEqual(float(row["gate_shut_shaft_rpm"]),
                                 float(there["turbo_speed_rpm"]))
                self.assertNotEqual(
                    expected_on_map(there, VNT, 12, 1600, 0.5, turbine)["turbine_zone"], "short")
                beyond = at_boost(row, shut + 0.02)
                if row["gate_shut_limit"] == "overspeed":
                    self.assertEqual(beyond["map_reading"], "outside")
                elif row["gate_shut_limit"] != "map":
                    self.assertEqual(expected_on_map(beyond, VNT, 12, 1600, 0.5,
                                                     turbine)["turbine_zone"], "short")
        table = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60)
        self.assertIn("\n" + threshold_line(rows), table.stdout)
        for column in ("EMAP", "drive", "wg%", "reach"):
            self.assertIn(column, table.stdout.splitlines()[0])

    def test_beyond_the_measured_lines_the_map_is_read_by_its_extension_rules(self):
        # Low boosts put the engine below the lowest line, high ones above the highest
        # (up to the speed limit, then outside): every row as the restatement reads it.
        lines, limit = read_compressor(COMPRESSOR)
        rows = []
        for psi in ("2", "3", "22", "24", "26", "28"):
            rows += sweep("--cc", "2000", "--rpm", "1000:7000:250", "--ve", "90", "--temp-c",
                          "25", "--inter-eff", "70", "--drop-psi", "0.5", "--psi", psi,
                          "--turbo-eff", "map", "--map", COMPRESSOR)
        self.check_compressor(rows, lines, limit)
        shafts = [float(r["turbo_speed_rpm"]) for r in rows if r["map_reading"] == "extrapolated"]
        self.assertTrue(any(s < min(lines) for s in shafts))  # below the lowest line
        self.assertTrue(any(max(lines) < s <= limit for s in shafts))  # up to the limit
        self.assertTrue(any(r["map_reading"] == "outside" for r in rows))
        self.assertTrue(any(r["map_reading"] == "interpolated" for r in rows))
        for row in rows:  # a figure outside the map is none; a stand-in is said
            if row["map_reading"] == "outside":
                self.assertEqual((row["map_eff_pct"], row["turbo_speed_rpm"]), ("", ""))
                self.assertEqual(row["map_note"], "outside the map: nearest line used")
                self.assertNotEqual(row["limit"], "")

    def test_an_unreachable_target_is_no_threshold(self):
        # A power target the smallest speeds cannot make: those rows carry no turbine
        # figures and never set the threshold.
        args = ["--cc", "2000", "--rpm", "2500:7000:500", "--ve", "95", "--temp-c", "25",
                "--inter-eff", "70", "--target-hp", "300", "--afr", "12", "--bsfc", "0.55",
                "--turbo-eff", "map", "--map", COMPRESSOR, "--turbine", VNT, "--vane", "0.2"]
        rows = sweep(*args)
        self.assertEqual(rows[0]["target"], "unreachable")
        table = subprocess.run([SWEEP, *args], capture_output=True, text=True, timeout=60)
        self.assertIn("\n" + threshold_line(rows), table.stdout)
        self.assertNotIn("boost threshold: 2500 rpm", table.stdout)

    def test_an_unreachable_row_has_no_point_on_the_reachable_line(self):
        # 1500 rpm cannot make 200 hp; up to 3500 rpm the compressor would run off its map
        # and its turbine is not balanced; on cool exhaust 4000 rpm is short of turbine: the
        # dashed line of the boost the turbine reaches starts there, not at a row without
        # turbine figures.
        args = ["--cc", "2000", "--rpm", "1500:7000:500", "--ve", "95", "--temp-c", "25",
                "--inter-eff", "70", "--target-hp", "200", "--afr", "12", "--bsfc", "0.55",
                "--turbo-eff", "map", "--map", COMPRESSOR, "--turbine", VNT, "--vane", "0.8",
                "--egt-f", "1100"]
        rows = sweep(*args)
        self.assertEqual([r["target"] for r in rows[:2]], ["unreachable", "limited"])
        self.assertNotEqual(rows[1]["limit"], "")
        unreachable = [r for r in rows if r["target"] == "unreachable"]
        self.assertTrue(all(r["turbo_eff_pct"] == "" for r in unreachable))  # no map point
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p.svg")
            done = subprocess.run([SWEEP, *args, "--svg", path], capture_output=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(path, encoding="utf-8") as f:
                svg = f.read()
        dashed = re.search(r'class="reachable-line"[^>]*points="([^"]*)"', svg)
        self.assertIsNotNone(dashed)
        # A row outside the measured map has no turbine figures and no point either.
        turbine_known = [r for r in rows if r["turbine_zone"]]
        self.assertTrue(any(r["turbine_zone"] == "short" for r in turbine_known))
        self.assertLess(len(turbine_known), len(rows) - len(unreachable))
        self.assertEqual(len(dashed.group(1).split()), len(turbine_known))

    def test_the_same_table_as_csv_with_a_plain_header_and_percent(self):
        lines, limit = read_compressor(COMPRESSOR)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "bench.csv")
            with open(path, "w") as f, open(COMPRESSOR) as table:
                f.write("\ufeff% P reference: 100000Pa - T reference: 298 K\r\n"
                        "% SpeedLimit: [KRPM]:175\r\nRPM,WC,PRC,ETAC\r\n")
                for line in table:
                    if not line.startswith("%"):
                        nc, wc, prc, etac = line.split()
                        f.write("%s,%s,%s,%r\r\n" % (nc, wc, prc, float(etac) * 100))
            common = [*engine_on_map(), "--turbine", VNT, "--vane", "0.2"]
            rows = sweep(*common, "--map", path)
            self.check_compressor(rows, lines, limit)
            ours = sweep(*common, "--map", COMPRESSOR)
            for mine, theirs in zip(rows, ours):
                del mine["map"], theirs["map"]
            self.assertEqual(rows, ours)

    def test_plain_headers_as_benches_and_tools_export_them(self):
        # The example tables rewritten with the plain headers other tools write, without
        # a reference line: asked for, then given by hand in Pa, they match the examples.
        with open(COMPRESSOR) as f:
            compressor = [l.split() for l in f if l.strip() and not l.startswith("%")]
        with open(VNT) as f:
            turbine = [l.split() for l in f if l.strip() and not l.startswith("%")]
        with tempfile.TemporaryDirectory() as folder:
            plain_c = os.path.join(folder, "compressor.csv")
            with open(plain_c, "w") as f:
                f.write("% SpeedLimit: [KRPM]:175\r\nNC*,WC*,PRC,EtaC\r\n" +
                        "".join(",".join(r) + "\r\n" for r in compressor))
            plain_t = os.path.join(folder, "turbine.txt")
            with open(plain_t, "w") as f:
                f.write("Nozzle\tRPM\tPRT\tQ\tEtaT\n" + "".join("\t".join(r) + "\n"
                                                             for r in turbine))
            starred_t = os.path.join(folder, "starred.csv")
            with open(starred_t, "w") as f:  # one vane position, reference in psia
                f.write("% P reference: " + repr(100000 / PASCALS_PER_PSI) +
                        " psia - T reference: 288 K\nNT*,PRT,WT*,EtaT\n" +
                        "".join(",".join(r[1:]) + "\n" for r in turbine if r[0] == "0.8"))
            common = [*engine_on_map(), "--vane", "0.8"]
            ours = sweep(*common, "--map", COMPRESSOR, "--turbine", VNT)
            for args, option in (([plain_c, VNT], "--map-reference"),
                                 ([COMPRESSOR, plain_t], "--turbine-reference")):
                done = subprocess.run([SWEEP, *common, "--map", args[0], "--turbine", args[1]],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertIn("states no reference of its corrected flow", done.stderr)
                self.assertIn("give " + option, done.stderr)
            given = sweep(*common, "--map", plain_c, "--map-reference", "298 K, 100000 Pa",
                          "--turbine", plain_t, "--turbine-reference", "288 K, 100000 Pa")
            starred = sweep(*[a for a in common if a not in ("--vane", "0.8")], "--map",
                            COMPRESSOR, "--turbine", starred_t)
        for mine, theirs in ((given, ours), (starred, ours)):
            self.assertEqual(len(mine), len(theirs))
            for a, b in zip(mine, theirs):
                for key in b:
                    # A table of one vane position has no vane column.
                    if key != "map" and not (key == "vane" and mine is starred):
                        self.assertEqual(a[key], b[key], key)
            self.assertEqual("vane" in mine[0], mine is given)

    def test_the_turbine_efficiency_factor_given_and_fitted_to_a_logged_emap(self):
        args = [*engine_on_map(), "--map", COMPRESSOR, "--turbine", VNT, "--vane", "0.8",
                "--back-psi", "0.5"]
        turbine = read_table(VNT, 0.8)
        scaled = sweep(*args, "--turbine-eff-factor", "0.8")
        for row in scaled:  # the map's efficiency times 0.8, by turbine_test's restatement
            want = expected_on_map(row, VNT, 12, 1600, 0.5, turbine, factor=0.8)
            for key in ("expansion_ratio", "turbine_eff_pct", "turbine_zone"):
                with self.subTest(rpm=row["rpm"], key=key):
                    if isinstance(want[key], str):
                        self.assertEqual(row[key], want[key])
                    else:
                        self.assertLessEqual(abs(float(row[key]) - want[key]),
                                             0.002 * abs(want[key]))
        # A log whose EMAP is what the turbine gives at 0.85: each row its nearest
        # speed's, absolute, over the log's own barometer.
        truth = {float(r["rpm"]): float(r["emap_psi"])
                 for r in sweep(*args, "--turbine-eff-factor", "0.85") if r["emap_psi"]}
        kpa_per_psi = PASCALS_PER_PSI / 1000
        with open(os.path.join(EXAMPLES, "pull-log.csv")) as f:
            text = f.read().splitlines()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "emap.csv")
            with open(path, "w") as f:
                for line in text:
                    if line.startswith("#"):
                        continue
                    if line.startswith("Time"):
                        f.write(line + ",Exhaust Manifold Pressure (kPa)\n")
                        continue
                    cells = line.split(",")
                    rpm, baro = float(cells[1]), float(cells[3])
                    nearest = min(truth, key=lambda s: abs(s - rpm))
                    f.write(line + ",%r\n" % (truth[nearest] * kpa_per_psi + baro))
            logged = [*args, "--log", path]
            done = subprocess.run([SWEEP, *logged, "--turbine-eff-factor", "log"],
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            fitted = re.search(r"turbine efficiency factor fitted to the log's EMAP: "
                               r"([0-9.]+) \(calculated EMAP off by ([0-9.]+) psi rms at "
                               r"([0-9]+) speeds\)", done.stdout)
            self.assertIsNotNone(fitted, done.stdout)
            self.assertAlmostEqual(float(fitted.group(1)), 0.85, delta=0.002)
            self.assertLessEqual(float(fitted.group(2)), 0.1)
            self.assertIn("EMAP psi log", done.stdout)
            self.assertIn("exhaust manifold pressure \"Exhaust Manifold Pressure\" (kPa, "
                          "absolute)", done.stdout)
            self.assertNotIn("warning", done.stdout)
            # The manifold's own channel is still MAP, not the exhaust's.
            self.assertIn("manifold pressure \"MAP\" (kPa", done.stdout)

            def logged_with(name, value):
                """The log with an exhaust channel `name` holding value(psi gauge, baro kPa)."""
                with open(path, "w") as f:
                    for line in text:
                        if line.startswith("#"):
                            continue
                        if line.startswith("Time"):
                            f.write(line + "," + name + "\n")
                            continue
                        cells = line.split(",")
                        rpm, baro = float(cells[1]), float(cells[3])
                        nearest = min(truth, key=lambda s: abs(s - rpm))
                        f.write(line + ",%r\n" % value(truth[nearest], baro))
                return subprocess.run([SWEEP, *logged, "--turbine-eff-factor", "log"],
                                      capture_output=True, text=True, timeout=120)

            # A gauge channel in psi whose name says nothing of gauge: its readings, below
            # the ambient where no exhaust manifold's absolute pressure falls, say it.
            gauge = logged_with("Exhaust Back Pressure (psi)", lambda psi, baro: psi)
            self.assertIn("exhaust manifold pressure \"Exhaust Back Pressure\" (psi, gauge)",
                          gauge.stdout)
            self.assertAlmostEqual(float(re.search(r"fitted to the log's EMAP: ([0-9.]+)",
                                                   gauge.stdout).group(1)), 0.85, delta=0.002)
            # An EMAP the turbine cannot give at any factor: the fit warns.
            far = logged_with("Exhaust Manifold Pressure (kPa)",
                              lambda psi, baro: 4 * psi * kpa_per_psi + baro)
            self.assertEqual(far.returncode, 0, far.stderr)
            self.assertIn("warning: the fitted factor is not to be trusted: it lies on a bound "
                          "of its search (0.3 to 1.5); the calculated EMAP misses the log's by "
                          "more than 1 psi rms", far.stdout)
            # No EMAP channel: said.
            plain = subprocess.run([SWEEP, *args, "--log", os.path.join(EXAMPLES, "pull-log.csv"),
                                    "--turbine-eff-factor", "log"], capture_output=True,
                                   text=True, timeout=60)
            self.assertEqual(plain.returncode, 2)
            self.assertIn("--turbine-eff-factor \"log\": the log has no exhaust manifold "
                          "pressure (EMAP) channel", plain.stderr)

    def test_the_flow_at_each_maps_own_reference_beside_ours(self):
        """The real table's reference is 298 K and 100 000 Pa: its flow there is the mass
        flow times sqrt(T / 298 K) over (p / 100 kPa), T and p at the compressor's inlet."""
        real = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables",
                            "c316-compressor.txt")
        rows = sweep(*engine_on_map(), "--map", real, "--altitude-ft", "3000",
                     "--inlet-loss-psi", "0.2")
        self.assertGreater(len(rows), 5)
        for row in rows:
            rankine = float(row["air_temp_f"]) + 460
            psia = float(row["inlet_psia"])
            want = (float(row["mass_flow_lb_min"]) * math.sqrt(rankine / (298 * 1.8)) /
                    (psia / (100000 / PASCALS_PER_PSI)))
            with self.subTest(rpm=row["rpm"]):
                self.assertTrue(math.isclose(float(row["map_corrected_flow_lb_min"]), want,
                                             rel_tol=1e-12), (row["map_corrected_flow_lb_min"],
                                                              want))
                self.assertTrue(math.isclose(float(row["map_corrected_flow_kg_s"]),
                                             want * 0.45359237 / 60, rel_tol=1e-12))

    def test_readings_run_on_smoothly_across_the_measured_edge(self):
        """Rows 100 rpm apart that cross between a reading inside the measured lines and
        one by the extension rules (past a line's choke end, above the top line): no step
        of efficiency, compressor outlet temperature or EMAP across the edge is more than
        twice the larger of the steps beside it."""
        real = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables",
                            "c316-compressor.txt")
        crossings = 0
        for compressor, cc in ((COMPRESSOR, "2000"), (COMPRESSOR, "2500"), (real, "2000"),
                               (real, "3000")):
            args = engine_on_map()
            args[args.index("--rpm") + 1] = "2000:7000:100"
            args[args.index("--cc") + 1] = cc
            rows = sweep(*args, "--map", compressor, "--turbine", VNT, "--vane", "0.8")
            kinds = [r["map_reading"] for r in rows]
            for column in ("map_eff_pct", "before_inter_temp_f", "emap_psi"):
                values = [float(r[column]) if r[column] else None for r in rows]
                for i in range(1, len(rows) - 2):
                    if kinds[i] == kinds[i + 1] or "outside" in kinds[i:i + 2] or \
                            None in values[i - 1:i + 3]:
                        continue
                    crossings += 1
                    steps = [abs(values[j + 1] - values[j]) for j in (i - 1, i, i + 1)]
                    with self.subTest(map=os.path.basename(compressor), cc=cc, column=column,
                                      rpm=rows[i]["rpm"]):
                        self.assertLessEqual(steps[1], 2 * max(steps[0], steps[2]), steps)
        self.assertGreaterEqual(crossings, 6)

    def test_the_ranking_shows_the_speed_limit_beside_the_highest_shaft_speed(self):
        lines, limit = read_compressor(COMPRESSOR)
        args = [*engine_on_map(), "--map", COMPRESSOR, "--map",
                os.path.join(EXAMPLES, "small-compressor.csv"), "--turbine-eff", "70"]
        rows = sweep(*args)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "rank.csv")
            subprocess.run([SWEEP, *args, "--rank-csv", path], check=True, capture_output=True,
                           timeout=60)
            with open(path) as f:
                ranking = {r.split(",")[1]: r.split(",") for r in f.read().splitlines()}
        header = ranking.pop("map")
        bench = dict(zip(header, ranking["bench-compressor.txt"]))
        small = dict(zip(header, ranking["small-compressor"]))
        self.assertEqual(float(bench["speed_limit_rpm"]), limit)
        self.assertEqual(small["speed_limit_rpm"], "")
        shafts = [float(r["turbo_speed_rpm"]) for r in rows
                  if r["map"] == "bench-compressor.txt" and r["turbo_speed_rpm"]]
        self.assertEqual(float(bench["max_shaft_rpm"]), max(shafts))


REAL_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "real-tables")
# The compressor table's own reference, which the turbine files from its maker lack.
REAL_REFERENCE = "298 K, 100000Pa"


class RealTurbineFiles(unittest.TestCase):
    """Turbine maps as makers' tools export them: a gridded map with bracketed units in a
    tab header, and a plain-header sample whose lines the tool extended to a ratio of 16."""
    @staticmethod
    def file_line(path, vane, speed):
        """The file's own points of one line: (ratio, flow kg/s, efficiency fraction)."""
        with open(path) as f:
            next(f)
            cells = [line.split("\t") for line in f if line.strip()]
        return [(float(c[2]), float(c[3]), float(c[4])) for c in cells
                if float(c[0]) == vane and float(c[1]) == speed]

    def speed_line(self, path, vane, speed):
        done = subprocess.run([SWEEP, "--turbine", path, "--vane", repr(vane),
                               "--turbine-reference", REAL_REFERENCE, "--speed-line",
                               repr(speed), "--csv"], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        return [line.split(",") for line in done.stdout.splitlines()[1:]]

    def test_each_line_gives_back_the_files_own_points(self):
        for name, vane, speed in (("t322-grid-turbine.txt", 0.4, 62210.5),
                                  ("t322-grid-turbine.txt", 1.0, 75000.0),
                                  ("sample-vnt-turbine-plain.txt", 0.4, 9000.0)):
            path = os.path.join(REAL_TABLES, name)
            own = self.file_line(path, vane, speed)
            printed = {float(p[1]): p for p in self.speed_line(path, vane, speed)}
            self.assertGreater(len(own), 10)
            for ratio, flow, efficiency in own:
                with self.subTest(name=name, vane=vane, ratio=ratio):
                    p = printed[ratio]
                    self.assertEqual(p[5], "measured")
                    self.assertTrue(math.isclose(float(p[3]), flow, rel_tol=1e-12))
                    self.assertTrue(math.isclose(float(p[4]), efficiency * 100, rel_tol=1e-12))
        # The sample's tool carried its lines to an expansion ratio of 16: read as given.
        self.assertIn(16.0, {r for r, _, _ in self.file_line(
            os.path.join(REAL_TABLES, "sample-vnt-turbine-plain.txt"), 0.4, 9000.0)})

    def test_a_file_without_a_reference_or_a_vane_says_what_it_needs(self):
        path = os.path.join(REAL_TABLES, "t322-grid-turbine.txt")
        for more, said in (([], ": states no reference of its corrected flow"),
                           (["--turbine-reference", REAL_REFERENCE],
                            ": the table holds the vane positions 0, 0.2, 0.4, 0.6, 0.8, 1: "
                            "pick one with --vane")):
            done = subprocess.run([SWEEP, *engine_on_map(), "--map", os.path.join(
                REAL_TABLES, "c316-compressor.txt"), "--turbine", path, *more],
                capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 2)
            self.assertIn(path + said, done.stderr)

    def test_the_gridded_turbine_drives_its_own_compressor(self):
        rows = sweep(*engine_on_map(), "--map", os.path.join(REAL_TABLES, "c316-compressor.txt"),
                     "--turbine", os.path.join(REAL_TABLES, "t322-grid-turbine.txt"),
                     "--vane", "0.4", "--turbine-reference", REAL_REFERENCE)
        balanced = [r for r in rows if r["emap_psi"]]
        self.assertGreater(len(balanced), len(rows) // 2)
        for row in balanced:
            with self.subTest(rpm=row["rpm"]):
                self.assertGreater(float(row["emap_psi"]), 0)
                self.assertTrue(row["gate_shut_psi"])


class Picture(unittest.TestCase):
    # Each turbine zone's colour, of the Okabe-Ito palette, and its marker: a circle (0)
    # or a polygon of so many corners, so that a grey print still tells them apart.
    TURBINE_ZONES = {"ok": ("#009e73", 0), "below-map": ("#56b4e9", 3), "choke": ("#e69f00", 4),
                     "short": ("#d55e00", 3)}

    @staticmethod
    def panels(args):
        """The charts of the picture the sweep draws for the arguments."""
        import xml.etree.ElementTree as ET
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p.svg")
            subprocess.run([SWEEP, *args, "--svg", path], check=True, capture_output=True,
                           timeout=60)
            return ET.parse(path).getroot().findall("{http://www.w3.org/2000/svg}svg")

    def test_the_flow_axis_is_at_the_tables_own_reference(self):
        """A bench table at 298 K and 100 kPa, alone: its chart reads flows at that
        reference, as the maker's chart does, so each measured point of its lowest line
        stands at the table's own flow (its kg/s in lb/min) on the axis."""
        svg = "{http://www.w3.org/2000/svg}"
        import xml.etree.ElementTree as ET
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p.svg")
            subprocess.run([SWEEP, *engine_on_map(), "--map", COMPRESSOR, "--svg", path],
                           check=True, capture_output=True, timeout=60)
            chart = ET.parse(path).getroot()
        texts = list(chart.iter(svg + "text"))
        labels = [t for t in texts if (t.text or "").startswith("Corrected")]
        self.assertEqual([t.text for t in labels],
                         ["Corrected mass flow (lb/min at %.1f R, %.2f psia)" %
                          (298 * 1.8, 100000 / PASCALS_PER_PSI)])
        # The flow ticks: numbers centred along the plot's foot.
        ticks = [(float(t.text), float(t.get("x")), float(t.get("y"))) for t in texts
                 if t.get("text-anchor") == "middle" and re.fullmatch(r"[0-9.]+", t.text or "")]
        foot = max(y for _, _, y in ticks)
        ticks = [(v, x) for v, x, y in ticks if y == foot]
        (v0, x0), (v1, x1) = ticks[0], ticks[-1]
        lowest = next(g for g in chart.iter(svg + "g") if g.get("class") == "speed-line")
        drawn = [v0 + (float(c.get("cx")) - x0) * (v1 - v0) / (x1 - x0)
                 for c in lowest.iter(svg + "circle")]
        with open(COMPRESSOR) as f:
            rows = [line.split() for line in f if line.strip() and not line.startswith("%")]
        first = min(float(r[0]) for r in rows)
        own = sorted(float(r[1]) * LB_MIN_PER_KG_S for r in rows if float(r[0]) == first)
        self.assertEqual(len(drawn), len(own))
        for got, want in zip(sorted(drawn), own):
            self.assertAlmostEqual(got, want, delta=0.01)

    def test_a_legend_names_the_zones_its_markers_show_and_no_other(self):
        """A small chart keeps its legend small: each compressor's and turbine's legend
        lists a zone (its coloured marker) exactly where an operating point shows it."""
        ns = "{http://www.w3.org/2000/svg}"
        small = os.path.join(EXAMPLES, "small-compressor.csv")
        jobs = {
            "bench map and its turbine": [*engine_on_map(), "--map", COMPRESSOR, "--turbine",
                                          VNT, "--vane", "0.8"],
            "two maps, two turbines, some short of power": [
                *engine_on_map(), "--map", COMPRESSOR, "--map", small, "--turbine", VNT,
                "--vane", "0.2", "--units", "metric"],
        }
        zones_seen = set()
        for job, args in jobs.items():
            with self.subTest(job=job):
                panels = self.panels(args)
                for panel in panels:
                    shown = {g[0].get("fill") for g in panel.iter(ns + "g")
                             if g.get("class") == "marker"}
                    legend = next(g for g in panel.iter(ns + "g") if g.get("class") == "legend")
                    listed = {e.get("fill") for e in legend
                              if e.tag in (ns + "circle", ns + "polygon")}
                    self.assertTrue(shown)
                    self.assertEqual(listed, shown)
                    zones_seen |= shown
        # The jobs show several zones, so that the check has teeth.
        self.assertGreater(len(zones_seen), 2)

    def test_no_legend_covers_an_operating_or_a_logged_point(self):
        """Each panel's legend sits where it covers none of the panel's operating points
        (markers) nor its logged points, for the example jobs."""
        ns = "{http://www.w3.org/2000/svg}"
        small = os.path.join(EXAMPLES, "small-compressor.csv")
        log = os.path.join(EXAMPLES, "pull-log.csv")
        readme = [*engine_on_map(), "--map", COMPRESSOR, "--turbine", VNT, "--vane", "0.8",
                  "--log", log]
        jobs = {
            "bench map, turbine and log": readme,
            "two maps side by side, a log": [*engine_on_map(), "--map", COMPRESSOR, "--map",
                                             small, "--log", log],
            "metric, two turbines": [*engine_on_map(), "--map", COMPRESSOR, "--map", small,
                                     "--turbine", VNT, "--vane", "0.2", "--units", "metric"],
            "250 rpm steps": [a if a != "2000:7000:500" else "2000:7000:250" for a in readme],
            "two maps overlaid, their turbines, a log": [
                *engine_on_map(), "--map", COMPRESSOR, "--map", small, "--turbine", VNT,
                "--vane", "0.8", "--log", log, "--overlay"],
        }

        def centre(element):
            if element.tag == ns + "circle":
                return float(element.get("cx")), float(element.get("cy"))
            corners = [tuple(map(float, c.split(","))) for c in element.get("points").split()]
            return (sum(x for x, _ in corners) / len(corners),
                    sum(y for _, y in corners) / len(corners))

        for job, args in jobs.items():
            with self.subTest(job=job):
                panels = self.panels(args)
                self.assertGreater(len(panels), 1)
                for panel in panels:
                    legend = next(g for g in panel.iter(ns + "g") if g.get("class") == "legend")
                    box = legend.find(ns + "rect")
                    x, y = float(box.get("x")), float(box.get("y"))
                    w, h = float(box.get("width")), float(box.get("height"))
                    points = [centre(g[0]) for g in panel.iter(ns + "g")
                              if g.get("class") == "marker"]
                    points += [centre(c) for g in panel.iter(ns + "g")
                               if g.get("class") == "log-points" for c in g.iter(ns + "circle")]
                    self.assertTrue(points)
                    for px, py in points:
                        self.assertFalse(x <= px <= x + w and y <= py <= y + h,
                                         (panel.find(ns + "title").text, px, py))

    def test_a_picture_of_the_size_asked_its_charts_laid_out_for_their_share(self):
        import xml.etree.ElementTree as ET
        ns = "{http://www.w3.org/2000/svg}"
        args = [*engine_on_map(), "--map", COMPRESSOR, "--turbine", VNT, "--vane", "0.8"]

        def picture(*more):
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "p.svg")
                subprocess.run([SWEEP, *args, *more, "--svg", path], check=True,
                               capture_output=True, timeout=60)
                return ET.parse(path).getroot()

        def font_sizes(root):
            return sorted({e.get("font-size") for e in root.iter() if e.get("font-size")})

        usual, asked = picture(), picture("--size", "1600x1000")
        self.assertEqual((asked.get("width"), asked.get("height")), ("1600", "1000"))
        panels = asked.findall(ns + "svg")
        # Two charts side by side, each 800 by 1000.
        self.assertEqual([(p.get("x"), p.get("y"), p.get("width"), p.get("height"))
                          for p in panels], [("0", "0", "800", "1000"), ("800", "0", "800",
                                                                         "1000")])
        self.assertEqual(font_sizes(asked), font_sizes(usual))  # texts keep their size
        for panel in panels:
            # The plot area's box fills the panel but for its margins.
            axes = next(g for g in panel.iter(ns + "g") if g.get("class") == "axes")
            frame = axes.find(ns + "rect")
            self.assertEqual(float(frame.get("y")) + float(frame.get("height")), 1000 - 70)
            for g in panel.iter(ns + "g"):
                if g.get("class") == "marker":
                    m = g[0]
                    y = float(m.get("cy")) if m.tag == ns + "circle" else float(
                        m.get("points").split()[0].split(",")[1])
                    self.assertTrue(0 < y < 1000, y)
        with tempfile.TemporaryDirectory() as folder:
            png = os.path.join(folder, "p.png")
            subprocess.run([SWEEP, *args, "--size", "1200x500", "--png", png], check=True,
                           capture_output=True, timeout=60)
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")),
                             (1200, 500))
        for more, why in (
                (["--size", "700x500", "--svg", "p.svg"],
                 "--size \"700x500\": each of the 2 charts needs at least 400 by 300 pixels"),
                (["--size", "800x600"], "--size \"800x600\": needs --svg or --png"),
                (["--size", "800"], "--size \"800\": give the picture's width and height in "
                 "pixels as WxH, each from 1 to 20000"),
                (["--size", "0x600", "--svg", "p.svg"], "--size \"0x600\": give the picture's "
                 "width and height in pixels as WxH, each from 1 to 20000")):
            with self.subTest(more=more), tempfile.TemporaryDirectory() as folder:
                done = subprocess.run([SWEEP, *args, *more], capture_output=True, text=True,
                                      timeout=60, cwd=folder)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertEqual(done.stderr, "brenvik-sweep: " + why + "\n")
                self.assertEqual(os.listdir(folder), [])

    def test_the_turbine_map_stands_beside_each_compressor_map(self):
        import re
        import xml.etree.ElementTree as ET
        small = os.path.join(EXAMPLES, "small-compressor.csv")
        args = [*engine_on_map(), "--map", COMPRESSOR, "--map", small, "--turbine", VNT,
                "--vane", "0.8"]
        rows = sweep(*args)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p.svg")
            subprocess.run([SWEEP, *args, "--svg", path], check=True, capture_output=True,
                           timeout=60)
            root = ET.parse(path).getroot()
        ns = "{http://www.w3.org/2000/svg}"
        panels = root.findall(ns + "svg")
        self.assertEqual([(p.get("x"), p.get("y")) for p in panels],
                         [("0", "0"), ("0", "600"), ("800", "0"), ("800", "600")])
        self.assertEqual((root.get("width"), root.get("height")), ("1600", "1200"))
        for i, name in enumerate(("bench-compressor.txt", "small-compressor")):
            compressor, turbine = panels[i], panels[2 + i]  # the compressors' first
            self.assertIn(name, compressor.find(ns + "title").text)
            self.assertEqual(turbine.find(ns + "title").text,
                             "Brenvik turbine operating line on vnt-turbine.txt")
            mine = [r for r in rows if r["map"] == name]
            # One marker a row, in its turbine zone's colour and shape.
            markers = [g[0] for g in turbine.iter(ns + "g") if g.get("class") == "marker"]
            seen = [(m.get("fill"),
                     0 if m.tag == ns + "circle" else len(m.get("points").split()))
                    for m in markers]
            self.assertEqual(seen, [self.TURBINE_ZONES[r["turbine_zone"]] for r in mine])
            self.assertGreater(len({r["turbine_zone"] for r in mine}), 1)
            # Where the turbine falls short, the reachable boost is dashed.
            dashed = [l for l in compressor.iter(ns + "polyline")
                      if l.get("class") == "reachable-line"]
            self.assertEqual(len(dashed), 1 if any(r["turbine_zone"] == "short" for r in mine)
                             else 0)
            # The bench map's speed limit, in its legend alone.
            self.assertEqual("speed limit 175 000 rpm" in ET.tostring(compressor, "unicode"),
                             i == 0)


class Faults(unittest.TestCase):
    def test_each_fault_of_a_compressor_table_names_its_line(self):
        head = "% made up\n%  NC\tWC\tPRC\tETAC\n%  RPM\tKG/S\tT-T\t----\n"
        good = "60000\t0.07\t1.2\t0.7\n60000\t0.1\t1.15\t0.7\n"
        cases = [
            ("% made up\n%  NC\tWC\tETAC\n%  RPM\tKG/S\t----\n" + good,
             ":2: a compressor table needs the columns NC or RPM (speed), WC (flow), PRC "
             "(pressure ratio) and ETAC (efficiency)"),
            (head + good + "90000\t0.1\tx\u00e9\x1b\t0.7\n",
             ":6: the \"PRC\" cell \"x\u00e9\\x1b\" is not a number"),
            (head + good + "90000\t1e309\t1.4\t0.7\n", ":6: the \"WC\" cell \"1e309\" is out of range"),
            (head + good + "1e300\t0.1\t1.4\t0.7\n",
             ":6: the speed 1e+300 rpm is out of range (at most 400000 rpm)"),
            (head + good + "90000\t0.1\t14\t0.7\n",
             ":6: the pressure ratio 14 is out of range (at most 10)"),
            (head + good + "90000\t1e300\t1.4\t0.7\n",
             ":6: the flow 1.32277e+302 lb/min is out of range (at most 1000 lb/min)"),
            # One percentage among fractions, and one fraction among percentages.
            (head + good + "90000\t0.1\t1.4\t0.7\n90000\t0.12\t1.35\t64.56\n",
             ":7: the efficiency 64.56 is a percentage where the column's other values are "
             "fractions of 1"),
            (head + good.replace("0.7\n", "70\n") + "90000\t0.1\t1.4\t0.7\n90000\t0.12\t1.35\t64\n"
             "90000\t0.13\t1.3\t65\n",
             ":6: the efficiency 0.7 is a fraction of 1 where the column's other values are "
             "percentages"),
            (head + good + "90000\t-0.1\t1.4\t0.7\n",
             ":6: a point needs a speed, flow, pressure ratio and efficiency above 0"),
            (head + good, ": one speed line; a map needs two or more to bound it"),
            (head + good + "90000\t0.1\t1.4\t0.7\n",
             ":6: the speed line 90000 has this point alone; a line needs 2"),
            ("%\n60000\t0.07\t1.2\t0.7\n", ":2: numbers before any column names"),
            (head, ":3: no points"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "c.txt")
            for text, message in cases:
                with self.subTest(message=message):
                    with open(path, "w") as f:
                        f.write(text)
                    done = subprocess.run([SWEEP, *ENGINE, "--map", path], capture_output=True,
                                          text=True, timeout=60)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stderr, "brenvik-sweep: --map: %s%s\n" % (path, message))


if __name__ == "__main__":
    unittest.main(verbosity=2)
