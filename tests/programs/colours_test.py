#!/usr/bin/python3
"""The pictures' colours stay apart for a reader with any of the common colour-vision
deficiencies: each overlaid map's colour (up to the eight a run takes) from every other
and from every zone's and the log's colour, under each simulation.

The simulations are restated here from their papers, in linear sRGB:
- Machado, Oliveira and Fernandes (2009), severity 1: protanopia, deuteranopia,
  tritanopia;
- Vienot, Brettel and Mollon (1999): protanopia, deuteranopia.
The distance is CIE 1976 Delta E in CIELAB (D65)."""

import math
import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SWEEP = os.environ.get("SWEEP", os.path.join(ROOT, "build", "brenvik-sweep"))
EX = os.path.join(ROOT, "examples")
NS = "{http://www.w3.org/2000/svg}"

SIMULATIONS = {
    "normal": [[1, 0, 0], [0, 1, 0], [0, 0, 1]],
    "protanopia (Machado)": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
                             [-0.003882, -0.048116, 1.051998]],
    "deuteranopia (Machado)": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
                               [-0.011820, 0.042940, 0.968881]],
    "tritanopia (Machado)": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602],
                             [0.004733, 0.691367, 0.303900]],
    "protanopia (Vienot)": [[0.11238, 0.88762, 0], [0.11238, 0.88762, 0], [0.00401, -0.00401, 1]],
    "deuteranopia (Vienot)": [[0.29275, 0.70725, 0], [0.29275, 0.70725, 0],
                              [-0.02234, 0.02234, 1]],
}
LEAST_DELTA_E = 15  # apart at a glance, on thin lines and small markers

ENGINE = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92", "--psi",
          "2000:6,3500:18,7000:17", "--temp-c", "25", "--turbo-eff", "map", "--afr", "12",
          "--bsfc", "0.55"]


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def lab(rgb):
    r, g, b = (min(1.0, max(0.0, c)) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def seen(colour, matrix):
    rgb = [linear(int(colour[i:i + 2], 16)) for i in (1, 3, 5)]
    return lab([sum(m * c for m, c in zip(row, rgb)) for row in matrix])


def delta_e(a, b, matrix):
    return math.dist(seen(a, matrix), seen(b, matrix))


def svg_of(args, engine=ENGINE):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "p.svg")
        run = subprocess.run([SWEEP, *engine, *args, "--svg", path], capture_output=True,
                             text=True, timeout=60)
        assert run.returncode == 0, run.stderr
        return ET.parse(path).getroot()


class ColoursApart(unittest.TestCase):
    def test_the_simulation_reads_a_known_pair(self):
        # Red and green, far apart to normal eyes, close to a deuteranope; a colour is
        # nothing from itself.
        red, green = "#d62728", "#2ca02c"
        self.assertGreater(delta_e(red, green, SIMULATIONS["normal"]), 60)
        self.assertLess(delta_e(red, green, SIMULATIONS["deuteranopia (Vienot)"]), 25)
        self.assertEqual(delta_e(red, red, SIMULATIONS["tritanopia (Machado)"]), 0)

    def test_every_overlaid_map_stands_apart_from_the_others_and_every_zone(self):
        small = os.path.join(EX, "small-compressor.csv")
        overlaid = svg_of([a for _ in range(8) for a in ("--map", small)] +
                          ["--overlay", "--log", os.path.join(EX, "pull-log.csv")])
        maps = [g.find(NS + "line").get("stroke") for g in overlaid.iter(NS + "g")
                if g.get("class") == "legend-map"]
        self.assertEqual(len(maps), 8)
        self.assertEqual(len(set(maps)), 8)
        # Every marker's fill the pictures draw, in jobs that show many zones, and the
        # logged points' colour.
        zones = set()
        # A large engine on the small map: choke and overspeed too.
        large_engine = ["--cc", "4000", "--psi", "25"] + ENGINE[2:6] + ENGINE[8:]
        for engine, args in ((large_engine, ["--map", small]),
                             (ENGINE, ["--map", os.path.join(EX, "bench-compressor.txt"),
                                       "--turbine", os.path.join(EX, "vnt-turbine.txt"),
                                       "--vane", "0.2"]),
                             (ENGINE, ["--map", os.path.join(EX, "large-compressor.csv"),
                                       "--turbine", os.path.join(EX, "turbine.csv")])):
            for g in svg_of(args, engine).iter(NS + "g"):
                if g.get("class") == "marker":
                    zones.add(g[0].get("fill"))
        zones |= {g.get("stroke") for g in overlaid.iter(NS + "g")
                  if g.get("class") == "log-points"}
        # ok, surge, choke, overspeed, a turbine below its map, the log's
        self.assertGreaterEqual(len(zones), 6, zones)
        for name, matrix in SIMULATIONS.items():
            for i, a in enumerate(maps):
                for b in maps[i + 1:] + sorted(zones):
                    with self.subTest(vision=name, pair=(a, b)):
                        self.assertGreaterEqual(delta_e(a, b, matrix), LEAST_DELTA_E)


if __name__ == "__main__":
    unittest.main()
