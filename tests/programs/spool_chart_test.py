#!/usr/bin/env python3
"""brenvik-sweep's chart of the boost in time, read back from its SVG: the time axis fitted
to where the run settles, the time to 90 % marked with its figure, each surge episode
named, the shaft's speed on a right-hand axis, a ramp's boost axis kept to the run and
the ask, and the legend drawing each line as it is drawn. SWEEP names the program."""
import json
import os
import re
import tempfile
import unittest
import xml.etree.ElementTree as ET

from spool_test import ENGINE, run, steps_of

NS = "{http://www.w3.org/2000/svg}"
STEP = ["--rpm", "3500", "--spool-at", "3500"]
RAMP = ["--rpm", "2000:6500:500", "--ramp", "2000:6500:500"]


def chart_of(args):
    """The boost-in-time panel of the picture, and the run's JSON."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "p.svg")
        out = run(args + ["--svg", path, "--json"]).stdout
        svg = ET.parse(path).getroot()
    panel = next(e for e in svg.iter(NS + "svg")
                 if e.findtext(NS + "title") == "Brenvik boost in time")
    return panel, json.loads(out)["spool"][0]


def groups(panel, cls):
    return [g for g in panel.iter(NS + "g") if g.get("class") == cls]


def polylines(panel):
    return [g.find(NS + "polyline") for g in groups(panel, "spool-line")]


def points(line):
    return [tuple(map(float, p.split(","))) for p in line.get("points").split()]


def ticks(panel, cls):
    """The numbers of the tick texts in a group of the class, with their places."""
    found = []
    for g in groups(panel, cls):
        for t in g.iter(NS + "text"):
            text = (t.text or "").replace(" ", "")
            if re.fullmatch(r"-?[0-9.]+", text):
                found.append((float(text), float(t.get("x")), float(t.get("y"))))
    return found


def x_scale(panel):
    """Pixels of the time (or speed) axis: value -> x, from its ticks under the plot."""
    row = max(y for _, _, y in ticks(panel, "ticks"))
    bottom = [(v, x) for v, x, y in ticks(panel, "ticks") if y == row]
    (v0, x0), (v1, x1) = bottom[0], bottom[-1]
    return lambda v: x0 + (v - v0) * (x1 - x0) / (v1 - v0), bottom[-1][0]


class TheChart(unittest.TestCase):
    def test_the_time_axis_ends_where_the_boost_has_settled_not_where_the_wall_does(self):
        panel, s = chart_of(ENGINE + STEP)
        steps = steps_of(ENGINE + STEP)
        end = float(steps[-1]["time_s"])
        _, axis_end = x_scale(panel)
        self.assertGreater(end, 4 * axis_end)  # the run goes on while its wall settles
        self.assertGreater(axis_end, s["time_to_90_s"])
        # By the axis's end the boost stands within 2 % of where the run ends.
        at_end = next(x for x in steps if float(x["time_s"]) >= axis_end)
        self.assertAlmostEqual(float(at_end["boost_psi"]) / float(steps[-1]["boost_psi"]), 1,
                               delta=0.02)

    def test_the_time_to_90_percent_is_marked_with_its_figure(self):
        panel, s = chart_of(ENGINE + STEP)
        marks = groups(panel, "spool-mark")
        self.assertEqual(len(marks), 1)
        line, text = marks[0].find(NS + "line"), marks[0].find(NS + "text")
        self.assertEqual(text.text, "90 %% at %.2f s" % s["time_to_90_s"])
        px, _ = x_scale(panel)
        self.assertAlmostEqual(float(line.get("x1")), px(s["time_to_90_s"]), delta=0.5)

    def test_each_surge_episode_is_named_with_its_times(self):
        panel, s = chart_of(ENGINE + ["--rpm", "1800", "--spool-at", "1800"])
        notes = [g.find(NS + "text").text for g in groups(panel, "spool-note")]
        self.assertEqual(notes, ["surge %.2f\u2013%.2f s" % (s["surge_from_s"], s["surge_to_s"])])

    def test_the_shaft_speed_reads_on_a_right_hand_axis(self):
        panel, s = chart_of(ENGINE + STEP)
        right = ticks(panel, "right-axis")
        self.assertGreaterEqual(len(right), 3)
        self.assertGreaterEqual(max(v for v, _, _ in right), s["end_shaft_rpm"])
        # Its ticks written with their thousands apart: "150 000".
        texts = [t.text for g in groups(panel, "right-axis") for t in g.iter(NS + "text")]
        self.assertIn("Shaft speed (rpm)", texts)
        self.assertTrue(any(re.fullmatch(r"\d{1,3} 000", t or "") for t in texts), texts)
        # The shaft's line ends at the end shaft speed on that axis.
        shaft = polylines(panel)[-1]
        ys = {v: y - 4 for v, _, y in right}
        (v0, y0), (v1, y1) = min(ys.items()), max(ys.items())
        end_y = points(shaft)[-1][1]
        steps = steps_of(ENGINE + STEP)
        _, axis_end = x_scale(panel)
        at_end = next(float(x["shaft_rpm"]) for x in steps if float(x["time_s"]) >= axis_end)
        self.assertAlmostEqual(v0 + (end_y - y0) * (v1 - v0) / (y1 - y0), at_end,
                               delta=0.01 * at_end)

    def test_a_ramps_boost_axis_keeps_to_the_run_and_the_ask(self):
        panel, s = chart_of(ENGINE + RAMP)
        left = [(v, y) for v, x, y in ticks(panel, "ticks") if x < 80]
        top = max(v for v, _ in left)
        steps = steps_of(ENGINE + RAMP)
        most = max(max(float(x["boost_psi"]) for x in steps), 15)
        self.assertGreaterEqual(top, most)
        self.assertLess(top, 1.5 * most)
        # The gate-shut line, far above, is cut at the plot's top: no point above it (a
        # tick's text stands 4 pixels under its line).
        top_y = min(y for _, y in left) - 4
        for line in polylines(panel):
            self.assertTrue(all(y >= top_y - 0.5 for _, y in points(line)))

    def test_the_legend_draws_each_line_as_it_is_drawn(self):
        for args in (ENGINE + STEP, ENGINE + RAMP):
            panel, _ = chart_of(args)
            drawn = {(line.get("stroke"), line.get("stroke-dasharray"), line.get("stroke-width"))
                     for line in polylines(panel)}
            for g in groups(panel, "legend-spool-line"):
                swatch = g.find(NS + "line")
                kind = (swatch.get("stroke"), swatch.get("stroke-dasharray"),
                        swatch.get("stroke-width"))
                with self.subTest(entry=g.find(NS + "text").text):
                    self.assertIn(kind, drawn)


if __name__ == "__main__":
    unittest.main(verbosity=2)
