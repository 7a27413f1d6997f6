#!/usr/bin/python3
"""Nothing in brenvik-sweep's pictures covers anything: every text's box, measured with
the metrics of the font the pictures are drawn in, clear of every other text, of every
operating and logged point's marker and of the legend; no legend over a marker.

Runs the example jobs and a crowded one (two maps, two turbines, 250 rpm steps, a
log), each at the usual size and at a small one, and reads the SVG each writes."""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SWEEP = os.environ.get("SWEEP", os.path.join(ROOT, "build", "brenvik-sweep"))
EX = os.path.join(ROOT, "examples")
REAL = os.path.join(ROOT, "tests", "real-tables")
NS = "{http://www.w3.org/2000/svg}"
ROOT_FONT_SIZE = 13  # the panels' own font-size
SLACK = 0.5  # pixels two boxes may share, for rounding


def font_file():
    """The file fontconfig gives the renderer for sans-serif."""
    return subprocess.run(["fc-match", "-f", "%{file}", "sans-serif"], check=True,
                          capture_output=True, text=True).stdout


class Metrics:
    def __init__(self, path):
        font = TTFont(path)
        self.upm = font["head"].unitsPerEm
        self.cmap = font.getBestCmap()
        self.hmtx = font["hmtx"]
        self.glyf = font["glyf"]

    def box(self, text, x, baseline, size, anchor):
        """The text's ink box: advances across, the glyphs' own heights up and down."""
        advance, top, bottom = 0, 0, 0
        for c in text:
            name = self.cmap.get(ord(c), ".notdef")
            advance += self.hmtx[name][0]
            glyph = self.glyf[name]
            if getattr(glyph, "numberOfContours", 0):
                top, bottom = max(top, glyph.yMax), min(bottom, glyph.yMin)
        scale = size / self.upm
        width = advance * scale
        left = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
        return (left, baseline - top * scale, left + width, baseline - bottom * scale)


def overlap(a, b):
    return (min(a[2], b[2]) - max(a[0], b[0]) > SLACK and
            min(a[3], b[3]) - max(a[1], b[1]) > SLACK)


def points_of(attribute):
    numbers = [float(v) for v in attribute.replace(",", " ").split()]
    return list(zip(numbers[0::2], numbers[1::2]))


def path_points(d):
    """A path's subpaths of M and L commands (as the pictures write them), as point lists."""
    subpaths, words = [], d.replace(",", " ").replace("M", " M ").replace("L", " L ").replace(
        "Z", " Z ").split()
    numbers = []
    for word in words + ["M"]:
        if word in ("M", "Z"):
            if len(numbers) >= 4:
                subpaths.append(list(zip(numbers[0::2], numbers[1::2])))
            numbers = []
        elif word != "L":
            numbers.append(float(word))
    return subpaths


# The lines no text may cross but its own, by the class of the line or of its group.
LINE_CLASSES = {"surge-line", "choke-line", "speed-limit-line", "surge-margin-line",
                "operating-line", "reachable-line"}
LINE_GROUPS = {"speed-line", "island", "contour", "turbine-line", "spool-line", "spool-path"}


class Panel:
    """What one chart draws, in the picture's pixels."""

    def __init__(self, name, bounds):
        self.name = name
        self.bounds = bounds  # the panel's box in the picture
        self.labels = []  # (text, box)
        self.owners = []  # each label's own line's group, or None
        self.markers = []  # boxes of operating markers and logged points
        self.legends = []  # boxes
        self.map_points = []  # the compressor map's lines' and islands' corners
        self.lines = []  # (kind, owner group, [points]) of every line no text may cross
        self.line_groups = []  # (kind, owner group, has a text) of the groups of lines
        self.operating = None  # the operating line drawn last, whose markers follow it


def read_panels(path, metrics):
    panels = []

    def walk(element, dx, dy, size, anchor, panel, in_legend, in_marker, in_map=False,
             owner=None):
        tag = element.tag.replace(NS, "")
        cls = element.get("class", "")
        if tag == "g" and cls in LINE_GROUPS and not in_legend:
            owner = (cls, id(element))
            panel.line_groups.append((cls, owner, any(
                (t.text or "").strip() for t in element.iter(NS + "text"))))
        if tag == "g" and cls == "markers" and panel is not None and panel.operating:
            # A speed label's own line: the one its markers are on (overlaid, every map's
            # line at that speed).
            owner = panel.operating
        if not in_legend and tag in ("polyline", "polygon", "path") and \
                (cls in LINE_CLASSES or owner is not None) and panel is not None:
            kind = cls if cls in LINE_CLASSES else owner[0]
            line_owner = owner
            if cls == "operating-line":
                line_owner = panel.operating = ("operating-line", id(panel))
            elif cls == "reachable-line":
                line_owner = (cls, id(element))
            parts = path_points(element.get("d")) if tag == "path" else \
                [points_of(element.get("points"))]
            for part in parts:
                if tag == "polygon":
                    part = part + part[:1]
                panel.lines.append((kind, line_owner, [(x + dx, y + dy) for x, y in part]))
        if tag == "svg" and element.get("x") is not None:
            dx, dy = dx + float(element.get("x")), dy + float(element.get("y"))
        if tag == "svg":
            width, height = float(element.get("width")), float(element.get("height"))
            panel = Panel(element.findtext(NS + "title", ""), (dx, dy, dx + width, dy + height))
            panels.append(panel)
        size = float(element.get("font-size", size))
        anchor = element.get("text-anchor", anchor)
        in_legend = in_legend or cls == "legend"
        in_marker = in_marker or cls in ("marker", "log-points")
        in_map = in_map or cls in ("islands", "speed-lines", "surge-line", "choke-line")
        if in_map and tag in ("polyline", "polygon"):
            panel.map_points += [(x + dx, y + dy) for x, y in points_of(element.get("points"))]
        if tag == "rect" and cls == "" and in_legend and panel.legends is not None and \
                element.get("stroke"):
            x, y = float(element.get("x")) + dx, float(element.get("y")) + dy
            panel.legends.append((x, y, x + float(element.get("width")),
                                  y + float(element.get("height"))))
        if tag == "text" and not in_legend and (element.text or "").strip():
            box = metrics.box(element.text, float(element.get("x")) + dx,
                              float(element.get("y")) + dy, size, anchor)
            panel.labels.append((element.text, box))
            panel.owners.append(owner)
        if in_marker and tag == "circle":
            cx, cy, r = (float(element.get(k)) for k in ("cx", "cy", "r"))
            panel.markers.append((cx + dx - r, cy + dy - r, cx + dx + r, cy + dy + r))
        if in_marker and tag == "polygon":
            corners = points_of(element.get("points"))
            xs, ys = [p[0] + dx for p in corners], [p[1] + dy for p in corners]
            panel.markers.append((min(xs), min(ys), max(xs), max(ys)))
        for child in element:
            walk(child, dx, dy, size, anchor, panel, in_legend, in_marker, in_map, owner)

    walk(ET.parse(path).getroot(), 0, 0, ROOT_FONT_SIZE, "start", None, False, False)
    return [p for p in panels if p.labels or p.markers]


def crosses(points, box):
    """Whether the polyline passes through the box (shrunk by the slack)."""
    x0, y0, x1, y1 = box[0] + SLACK, box[1] + SLACK, box[2] - SLACK, box[3] - SLACK
    if x0 >= x1 or y0 >= y1:
        return False
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        # Clip the segment to the box (Liang-Barsky).
        t0, t1, dx, dy = 0.0, 1.0, bx - ax, by - ay
        inside = True
        for p, q in ((-dx, ax - x0), (dx, x1 - ax), (-dy, ay - y0), (dy, y1 - ay)):
            if p == 0:
                if q < 0:
                    inside = False
                    break
                continue
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
            if t0 > t1:
                inside = False
                break
        if inside:
            return True
    return False


def line_faults(panel):
    """Texts crossed by a line not their own; legends over a line."""
    found = []
    for (text, box), owner in zip(panel.labels, panel.owners):
        for kind, line_owner, points in panel.lines:
            if line_owner is not None and line_owner == owner:
                continue
            # An operating point's speed label may cross the faint outlines of islands
            # and contours, under its halo.
            if owner is not None and owner[0] == "operating-line" and \
                    kind in ("island", "contour"):
                continue
            if crosses(points, box):
                found.append(f"{text!r} crossed by a {kind}")
                break
    for legend in panel.legends:
        for kind, _, points in panel.lines:
            if crosses(points, legend):
                found.append(f"the legend over a {kind}")
                break
    return found


def left_out(panels):
    """The groups of lines that should carry a label, and those that carry none."""
    groups = [(cls, has) for p in panels for cls, _, has in p.line_groups
              if cls in ("speed-line", "island", "contour")]
    return len(groups), sum(1 for _, has in groups if not has)


def faults(panel):
    found = []
    labels = panel.labels
    for i, (text, box) in enumerate(labels):
        left, top, right, bottom = panel.bounds
        if box[0] < left - SLACK or box[2] > right + SLACK or box[1] < top - SLACK or \
                box[3] > bottom + SLACK:
            found.append(f"{text!r} beyond the panel")
        for other, other_box in labels[i + 1:]:
            if overlap(box, other_box):
                found.append(f"{text!r} on {other!r}")
        for marker in panel.markers:
            if overlap(box, marker):
                found.append(f"{text!r} on a marker at {marker[0]:.0f},{marker[1]:.0f}")
        for legend in panel.legends:
            if overlap(box, legend):
                found.append(f"{text!r} on the legend")
    for legend in panel.legends:
        for marker in panel.markers:
            if overlap(legend, marker):
                found.append(f"the legend on a marker at {marker[0]:.0f},{marker[1]:.0f}")
    return found


ENGINE = ["--cc", "2000", "--ve", "2000:85,4500:98,7000:92", "--psi",
          "2000:6,3500:18,7000:17", "--temp-c", "25", "--turbo-eff", "map", "--inter-eff",
          "70", "--drop-psi", "1.5", "--afr", "12", "--bsfc", "0.55"]
JOBS = {
    "one map": ["--rpm", "2000:7000:500", "--map", f"{EX}/small-compressor.csv"],
    "two maps side by side": ["--rpm", "2000:7000:500", "--map", f"{EX}/small-compressor.csv",
                              "--map", f"{EX}/large-compressor.csv"],
    "two maps overlaid": ["--rpm", "2000:7000:500", "--map", f"{EX}/small-compressor.csv",
                          "--map", f"{EX}/large-compressor.csv", "--overlay"],
    "a turbine": ["--rpm", "2500:7000:500", "--map", f"{EX}/bench-compressor.txt",
                  "--turbine", f"{EX}/vnt-turbine.txt", "--vane", "0.8"],
    "a log": ["--rpm", "2500:7000:500", "--map", f"{EX}/bench-compressor.txt", "--log",
              f"{EX}/pull-log.csv"],
    "metric": ["--rpm", "2000:7000:500", "--map", f"{EX}/large-compressor.csv", "--units",
               "metric", "--turbine", f"{EX}/turbine.csv"],
    "crowded": ["--rpm", "2500:7000:250", "--map", f"{EX}/bench-compressor.txt", "--map",
                f"{EX}/small-compressor.csv", "--turbine", f"{EX}/vnt-turbine.txt",
                "--turbine", f"{EX}/turbine.csv", "--vane", "0.8", "--log",
                f"{EX}/pull-log.csv"],
    # Two maps on one turbine map: at the window's size their labels once lay under the
    # legend.
    "two maps and a turbine": ["--rpm", "2000:6500:500", "--map", f"{EX}/bench-compressor.txt",
                               "--map", f"{EX}/small-compressor.csv", "--turbine",
                               f"{EX}/turbine.csv", "--turbine-eff", "map"],
}
# A ramp on each map of a job with turbine maps.
SPOOL = ["--ramp", "2000:6500:500", "--inertia", "5e-5"]


class NothingCoversAnything(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.metrics = Metrics(font_file())
        cls.folder = tempfile.mkdtemp()

    def picture(self, name, args):
        path = os.path.join(self.folder, name.replace(" ", "-") + ".svg")
        run = subprocess.run([SWEEP] + ENGINE + args + ["--svg", path], capture_output=True,
                             text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        return read_panels(path, self.metrics)

    def test_the_measure_finds_what_it_should(self):
        # Two texts drawn at one place, a text on a marker: the boxes tell.
        a = self.metrics.box("50 000", 100, 100, 11, "start")
        b = self.metrics.box("3000 rpm", 110, 104, 11, "middle")
        self.assertTrue(overlap(a, b))
        self.assertFalse(overlap(a, self.metrics.box("50 000", 100, 120, 11, "start")))
        self.assertGreater(a[2] - a[0], 30)  # six glyphs of 11 px, not nothing
        self.assertLess(a[2] - a[0], 40)

    def test_a_crowded_picture_is_caught(self):
        # A made-up panel: a label on another, one on a marker, one on the legend, and the
        # legend on a logged point; the legend's own texts and swatch are its own.
        path = os.path.join(self.folder, "crowded-fixture.svg")
        with open(path, "w") as out:
            out.write(f"""<svg xmlns="{NS[1:-1]}" width="800" height="600">
<svg class="panel" x="800" y="0" width="800" height="600" font-size="13">
<title>fixture</title>
<text x="790" y="20" font-size="11">cut off</text>
<text x="100" y="100" font-size="11">50 000</text>
<text x="120" y="104" font-size="11">70 000</text>
<text x="300" y="300" font-size="11">4000 rpm</text>
<g class="markers"><g class="marker"><circle cx="320" cy="297" r="4"/></g></g>
<text x="500" y="100">76%</text>
<g class="log-points"><circle cx="610" cy="110" r="3"/></g>
<g class="legend" font-size="11"><rect x="490" y="80" width="150" height="60" stroke="#999"/>
<rect x="496" y="90" width="16" height="10" fill="#d9d9d9"/>
<text x="500" y="100">extrapolated</text></g>
</svg></svg>""")
        panels = read_panels(path, self.metrics)
        self.assertEqual(len(panels), 1)
        self.assertEqual([box[0] for box in panels[0].legends], [1290])  # in the panel
        self.assertEqual(faults(panels[0]), [
            "'cut off' beyond the panel", "'50 000' on '70 000'", "'4000 rpm' on a marker at 1116,293", "'76%' on the legend",
            "the legend on a marker at 1407,107"])

    def test_every_job_at_every_size(self):
        for name, args in JOBS.items():
            for size in ([], ["--size", "1280x752"]):
                with self.subTest(job=name, size=size):
                    panels = self.picture(name + "".join(size), args + size)
                    self.assertTrue(panels)
                    self.assertTrue(any(p.legends for p in panels))
                    self.assertTrue(all(p.markers for p in panels), name)
                    found = [f"{p.name}: {f}" for p in panels for f in faults(p) + line_faults(p)]
                    self.assertEqual(found, [], "\n".join(found))

    def crowded_job(self, name, args):
        """The job's faults of every kind, and its labels asked and left out."""
        panels = self.picture(name, args)
        found = [f"{p.name}: {f}" for p in panels for f in faults(p) + line_faults(p)]
        return found, left_out(panels)

    def test_in_crowded_jobs_no_line_crosses_a_text_and_few_labels_are_left_out(self):
        # A label finds a place clear of every line but its own, or is left out: at
        # most one in ten of the speed lines', islands' and contours'.
        jobs = {
            "crowded": JOBS["crowded"],
            "crowded metric": JOBS["crowded"] + ["--units", "metric"],
            "overlaid": JOBS["two maps overlaid"],
            "overlaid metric": JOBS["two maps overlaid"] + ["--units", "metric"],
            "real tables": ["--rpm", "2500:7000:250", "--map", f"{REAL}/c316-compressor.txt",
                            "--turbine", f"{REAL}/gt35-vnt-turbine.txt", "--vane", "0.8"],
            "spool": JOBS["a turbine"] + SPOOL,
        }
        for name, args in jobs.items():
            with self.subTest(job=name):
                found, (asked, out) = self.crowded_job(name, args)
                self.assertEqual(found, [], "\n".join(found))
                self.assertGreater(asked, 0)
                self.assertLessEqual(10 * out, asked, f"{out} of {asked} labels left out")

    def test_two_maps_side_by_side_at_800_by_600_leave_out_few_labels(self):
        # At 400 by 600 a chart the maps' nested islands lie too close for their labels
        # between them: they are led out to free space.
        found, (asked, out) = self.crowded_job(
            "side-800", JOBS["two maps side by side"] + ["--size", "800x600"])
        self.assertEqual(found, [], "\n".join(found))
        self.assertLessEqual(10 * out, asked, f"{out} of {asked} labels left out")

    def test_a_plot_is_never_narrower_than_half_its_height(self):
        # Overlaid maps with a log: a legend that would cover something in every corner
        # stands beside the plot only where the plot keeps half its height's width.
        for size in ("900x1000", "1200x900", "800x600", "800x1400", "900x1600", "640x1200"):
            with self.subTest(size=size):
                path = os.path.join(self.folder, "aspect-" + size + ".svg")
                run = subprocess.run([SWEEP] + ENGINE + JOBS["two maps overlaid"] +
                                     ["--log", f"{EX}/pull-log.csv", "--size", size,
                                      "--svg", path], capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 0, run.stderr)
                for g in ET.parse(path).getroot().iter(NS + "g"):
                    if g.get("class") == "axes":
                        plot = g.find(NS + "rect")
                        width, height = float(plot.get("width")), float(plot.get("height"))
                        self.assertGreaterEqual(width, height / 2, size)

    def test_the_line_measure_finds_what_it_should(self):
        # A text crossed by a line, a text on its own line, a legend over a line.
        self.assertTrue(crosses([(0, 10), (100, 10)], (40, 5, 60, 15)))
        self.assertFalse(crosses([(0, 20), (100, 20)], (40, 5, 60, 15)))
        self.assertTrue(crosses([(50, 0), (50, 100)], (40, 5, 60, 15)))
        self.assertFalse(crosses([(0, 0), (30, 30)], (40, 5, 60, 15)))
        panel = Panel("fixture", (0, 0, 800, 600))
        panel.labels = [("50 000", (40, 5, 60, 15)), ("76%", (200, 5, 220, 15))]
        own = ("island", 1)
        panel.owners = [None, own]
        panel.lines = [("speed-line", ("speed-line", 2), [(0, 10), (100, 10)]),
                       ("island", own, [(190, 10), (230, 10)])]
        panel.legends = [(300, 0, 400, 100)]
        panel.lines.append(("surge-line", None, [(350, -10), (350, 200)]))
        self.assertEqual(line_faults(panel), ["'50 000' crossed by a speed-line",
                                              "the legend over a surge-line"])

    def test_the_boost_in_time_under_the_maps(self):
        # Its chart spans the picture under the maps' and turbines' charts: lines, a legend.
        panels = self.picture("spool", JOBS["crowded"][:-2] + SPOOL)
        spool = [p for p in panels if "boost in time" in p.name]
        self.assertEqual(len(spool), 1)
        self.assertTrue(spool[0].legends)
        self.assertEqual(spool[0].bounds[2] - spool[0].bounds[0], 1600)
        found = [f"{p.name}: {f}" for p in panels for f in faults(p)]
        self.assertEqual(found, [], "\n".join(found))

    def test_with_the_boost_in_time_the_picture_is_the_size_asked(self):
        # The maps' row and the boost in time's share the height asked; every caption
        # whole and inside its panel, wrapped where a panel is narrow.
        for size in ("800x600", "1600x1000"):
            with self.subTest(size=size):
                width, height = (float(v) for v in size.split("x"))
                png = os.path.join(self.folder, "spool-" + size + ".png")
                path = os.path.join(self.folder, "spool-" + size + ".svg")
                run = subprocess.run([SWEEP] + ENGINE + JOBS["a turbine"] + SPOOL +
                                     ["--size", size, "--svg", path, "--png", png],
                                     capture_output=True, text=True, timeout=120)
                self.assertEqual(run.returncode, 0, run.stderr)
                root = ET.parse(path).getroot()
                self.assertEqual((float(root.get("width")), float(root.get("height"))),
                                 (width, height))
                with open(png, "rb") as f:
                    head = f.read(24)
                self.assertEqual((int.from_bytes(head[16:20], "big"),
                                  int.from_bytes(head[20:24], "big")), (width, height))
                panels = read_panels(path, self.metrics)
                self.assertEqual(len(panels), 3)
                heights = {p.bounds[3] - p.bounds[1] for p in panels}
                self.assertEqual(heights, {height / 2})
                for p in panels:
                    captions = [(text, box) for text, box in p.labels
                                if text.startswith("Engine ") or text.startswith("ambient")
                                or "psia" in text or text.startswith(("map ", "turbine "))]
                    self.assertTrue(any("and 25 C" in text for text, _ in captions), p.name)
                    for text, box in captions:
                        self.assertNotIn("\u2026", text)
                        left, top, right, bottom = p.bounds
                        self.assertGreaterEqual(box[0], left - SLACK, text)
                        self.assertLessEqual(box[2], right + SLACK, text)
        # Too small for three charts: refused, naming them.
        run = subprocess.run([SWEEP] + ENGINE + JOBS["a turbine"] + SPOOL +
                             ["--size", "800x500", "--svg", os.path.join(self.folder, "x.svg")],
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 2)
        self.assertIn("each of the 3 charts needs at least 400 by 300 pixels", run.stderr)

    def test_a_legend_lists_each_kind_of_line_drawn_and_no_other(self):
        # Speed lines, islands or contours, a peak's cross: drawn exactly where listed.
        c316 = f"{REAL}/c316-compressor.txt"
        jobs = {
            "overlaid": JOBS["two maps overlaid"],
            "a bench map overlaid on islands": ["--rpm", "2500:7000:500", "--map",
                                                f"{EX}/bench-compressor.txt", "--map",
                                                f"{EX}/small-compressor.csv", "--overlay"],
            "bench maps overlaid": ["--rpm", "2500:7000:500", "--map",
                                    f"{EX}/bench-compressor.txt", "--map", c316, "--overlay"],
            "a bench map": JOBS["a turbine"],
        }
        kinds = {"legend-speed-line": {"speed-line"}, "legend-islands": {"island", "contour"},
                 "legend-peak": {"efficiency-peak"}}
        seen = set()
        for name, args in jobs.items():
            with self.subTest(job=name):
                path = os.path.join(self.folder, "kinds-" + name.replace(" ", "-") + ".svg")
                run = subprocess.run([SWEEP] + ENGINE + args + ["--svg", path],
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 0, run.stderr)
                for panel in ET.parse(path).getroot().iter(NS + "svg"):
                    if not panel.findtext(NS + "title", "").startswith("Brenvik operating line"):
                        continue  # a compressor's chart, alone or overlaid
                    legend = next(g for g in panel.iter(NS + "g") if g.get("class") == "legend")
                    listed = {g.get("class") for g in legend.iter(NS + "g")}
                    drawn = {g.get("class") for g in panel.iter(NS + "g") if not any(
                        g is x for x in legend.iter(NS + "g"))}
                    for entry, classes in kinds.items():
                        self.assertEqual(entry in listed, bool(drawn & classes),
                                         f"{entry} in {panel.findtext(NS + 'title')}")
                        if drawn & classes:
                            seen.add(entry)
        self.assertEqual(seen, set(kinds))  # each kind met, so that the check has teeth

    def test_the_legend_keeps_off_the_maps_lines_where_there_is_room(self):
        # Metric at 1200 by 900: every corner of the small compressor's plot holds one of
        # its lines, and the legend goes beside the plot rather than over them.
        panels = self.picture("metric-small", JOBS["crowded"] + ["--units", "metric", "--size",
                                                                "1200x900"])
        maps = [p for p in panels if p.map_points]
        self.assertEqual(len(maps), 2)
        for p in maps:
            (x0, y0, x1, y1), = p.legends
            under = [(x, y) for x, y in p.map_points if x0 <= x <= x1 and y0 <= y <= y1]
            self.assertEqual(under, [], p.name)

    def test_a_narrow_chart_keeps_its_legend_off_the_points(self):
        # 515 pixels a chart: every corner of the plot would cover operating points, and
        # the legend, 200 pixels wide, stands beside a plot of less than 200.
        args = ENGINE + ["--rpm", "1400:6500:100", "--map", f"{EX}/bench-compressor.txt",
                         "--turbine", f"{EX}/vnt-turbine.txt", "--vane", "0.8"]
        panels = self.picture("narrow", args[len(ENGINE):] + ["--size", "1030x440"])
        self.assertEqual(len(panels), 2)
        found = [f"{p.name}: {f}" for p in panels for f in faults(p)]
        self.assertEqual(found, [], "\n".join(found))

    def test_two_maps_on_a_landscape_a4_page(self):
        # Panels narrower than the caption: it goes on two lines, neither cut off.
        panels = self.picture("a4", JOBS["two maps side by side"] + ["--size", "1123x794"])
        self.assertEqual(len(panels), 2)
        captions = [text for p in panels for text, _ in p.labels if text.startswith("map ")]
        self.assertEqual(captions, ["map small-compressor", "map large-compressor"])
        found = [f"{p.name}: {f}" for p in panels for f in faults(p)]
        self.assertEqual(found, [], "\n".join(found))


if __name__ == "__main__":
    unittest.main()
