#!/usr/bin/env python3
"""Writes pull-log.csv: a made-up engine log, marked so, of a 2.0 L engine pulling in one
gear from 2500 to 6800 rpm at full throttle, as a logger saves it (time, engine speed,
manifold and barometric pressure in kPa, intake temperature, MAF, throttle). The boost
follows the examples' asked curve but comes late at the bottom; the VE is the examples'
curve, a little lower. Made for brenvik-match's and README's example, not measured."""
import math
import os

CC = 2000
BARO_KPA = 100.0
R_AIR = 287.05  # J/(kg K)
PSI_KPA = 6.894757


def asked_boost_psi(rpm):
    points = [(2000, 6), (3500, 18), (7000, 17)]
    if rpm <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if rpm <= x1:
            return y0 + (y1 - y0) * (rpm - x0) / (x1 - x0)
    return points[-1][1]


def ve_pct(rpm):
    points = [(2000, 85), (4500, 98), (7000, 92)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if rpm <= x1:
            return y0 + (y1 - y0) * (rpm - x0) / (x1 - x0)
    return points[-1][1]


def main():
    lines = ["# Made up for Brenvik's examples: no engine wrote this log.",
             "Time (s),Engine RPM (rpm),MAP (kPa),Baro (kPa),IAT (C),MAF (g/s),Throttle (%)"]
    t, rpm = 0.0, 2500.0
    while rpm <= 6800:
        # The turbo spools behind the asked boost below 3500 rpm; a little ripple.
        spool = min(1.0, max(0.35, (rpm - 2200) / 1500))
        # The logger sees the manifold: the intercooler has taken its 1.5 psi.
        boost_kpa = (asked_boost_psi(rpm) - 1.5) * spool * PSI_KPA + 1.5 * math.sin(t * 7)
        map_kpa = BARO_KPA + boost_kpa
        iat_c = 30 + 12 * (rpm - 2500) / 4300
        density = map_kpa * 1000 / (R_AIR * (iat_c + 273.15))
        volume_m3_s = CC * 1e-6 * rpm / 120
        maf_g_s = 0.97 * ve_pct(rpm) / 100 * volume_m3_s * density * 1000
        lines.append("%.2f,%.0f,%.1f,%.1f,%.1f,%.1f,100" % (t, rpm, map_kpa, BARO_KPA, iat_c,
                                                             maf_g_s))
        t += 0.1
        rpm += 75
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pull-log.csv"), "w",
              encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
