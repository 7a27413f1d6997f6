#!/usr/bin/env python3
"""Writes the two example compressor maps in this folder. They are made up for
Brenvik's examples and tests from a few smooth shapes, not taken from any maker's
map. Run from the repository's root: python3 examples/make_example_maps.py"""
import math

def make(name, title, pr_max, w_surge0, w_surge1, speeds, n_max, centre_u, effs, sizes, out):
    # Surge flow at speed fraction u, surge ratio, choke flow and ratio.
    def surge(u):
        return (w_surge0 + (w_surge1 - w_surge0) * u ** 1.25, 1 + (pr_max - 1) * u ** 2)
    def choke(u):
        ws, rs = surge(u)
        return (ws * (2.15 - 0.55 * u), 1 + (rs - 1) * 0.45)
    def line(u, n=9):
        ws, rs = surge(u); wc, rc = choke(u)
        pts = []
        for i in range(n):
            t = i / (n - 1)
            w = ws + (wc - ws) * t
            # Flat near surge, falling steeply into choke.
            r = rs - (rs - rc) * t ** 3.2 + (rs - 1) * 0.03 * math.sin(math.pi * t) * (1 - t)
            pts.append((w, r))
        return pts
    rows = []
    for k in range(12):
        u = 0.3 + 0.7 * k / 11
        rows.append(("surge",) + surge(u))
    for k in range(10):
        u = 0.3 + 0.7 * k / 9
        rows.append(("choke",) + choke(u))
    for n in speeds:
        u = n / n_max
        for w, r in line(u):
            rows.append(("speed %d" % n, w, r))
    # Islands: nested ellipses about a point between surge and choke, tilted along
    # the surge line.
    ws, rs = surge(centre_u); wc, rc = choke(centre_u)
    cw = ws + 0.33 * (wc - ws); cr = 1 + (rs - 1) * 0.84
    tilt = math.radians(50)
    fscale = wc - ws; rscale = rs - 1
    for eff, size in zip(effs, sizes):
        for i in range(20):
            a = 2 * math.pi * i / 20
            x = math.cos(a) * size * 0.62
            y = math.sin(a) * size * 0.26
            # rotate in normalized space
            xr = x * math.cos(tilt) - y * math.sin(tilt)
            yr = x * math.sin(tilt) + y * math.cos(tilt)
            rows.append(("eff %g" % eff, cw + xr * fscale, cr + yr * rscale))
    with open(out, "w") as f:
        f.write("# %s\n" % title)
        f.write("# Made up for Brenvik's examples and tests; it is not any maker's data.\n")
        f.write("# Corrected flow at 545 R and 13.95 psia.\n")
        f.write("# reference: 545 R, 13.95 psia\n")
        f.write("curve,corrected_flow_lb_min,pressure_ratio\n")
        for c, w, r in rows:
            f.write("%s,%.2f,%.3f\n" % (c, w, r))

make("small", "Small compressor (made-up example map)", 3.1, 6.0, 24.0,
     [70000, 100000, 130000, 160000, 190000, 220000], 230000, 0.75,
     [60, 65, 70, 74, 76], [1.0, 0.8, 0.6, 0.38, 0.2], "examples/small-compressor.csv")
make("large", "Large compressor (made-up example map)", 3.6, 10.0, 42.0,
     [50000, 70000, 90000, 110000, 130000, 150000], 160000, 0.75,
     [60, 65, 70, 74, 77], [1.0, 0.8, 0.6, 0.38, 0.2], "examples/large-compressor.csv")
