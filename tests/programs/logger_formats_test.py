#!/usr/bin/env python3
"""brenvik-sweep --log on loggers' own exports, each written here by a writer restated from
its published description: Haltech NSP (raw integers scaled by their channel's type, a
clock time across midnight, the logger's "no value"), HP Tuners (its sections, ids, names
and units rows, "Offset" for the time, sparse cells), MoTeC i2 (every cell quoted, its
metadata rows, a name repeated) and ECUMaster EMU Pro (semicolons, names that carry no
units). Each pull is measured by log_test's formulas. SWEEP names the program."""
import math
import os
import tempfile
import unittest

from log_test import (ENGINE, PSI_PER_KPA, STANDARD_PSIA, expected_point, f_from_c, log_csv)

# One pull for every format: time (s), rpm, manifold kPa absolute, intake C, throttle %.
PULL = [(0.05 * i, 2500 + 100 * i, 160.0 + 2 * i, 30.0 + 0.5 * i, 100.0 if i % 6 else 80.0)
        for i in range(30)]


def expected(pull, ambient=STANDARD_PSIA):
    points = []
    for t, rpm, kpa, iat, tps in pull:
        if tps < 90:
            continue
        p = expected_point(rpm, kpa * PSI_PER_KPA, ambient, iat_f=f_from_c(iat))
        if p["pressure_ratio"] >= 1:
            points.append({"time_s": t, **p})
    return points


def haltech(pull):
    """Raw integers: EngineSpeed as is, Pressure in tenths of a kPa (read as x/10 - 101.3,
    gauge), Temperature in tenths of a K, Percentage in tenths; HH:MM:SS.mmm from
    23:59:59.5."""
    lines = ["%DataLog%", "DataLogVersion : 1.1", "Software : Haltech NSP",
             "DownloadDateTime : 20270103 00:00:10"]
    for name, kind in (("RPM", "EngineSpeed"), ("Manifold Pressure", "Pressure"),
                       ("Intake Air Temperature", "Temperature"),
                       ("Throttle Position", "Percentage"), ("Battery Voltage", "BatteryVoltage")):
        lines += ["Channel : " + name, "ID : 1", "Type : " + kind, "DisplayMaxMin : 1000,0"]
    lines += ["Log Source : 1", "Log Number : 1", "Log : 03/01/2027 23:59:59"]
    for k, (t, rpm, kpa, iat, tps) in enumerate(pull):
        clock = (86399.5 + t) % 86400
        stamp = "%02d:%02d:%06.3f" % (clock // 3600, clock % 3600 // 60, clock % 60)
        cells = [rpm, round(kpa * 10), round((iat + 273.15) * 10), round(tps * 10), 13800]
        if k == 4:
            cells[1] = -2147483617  # no value: the last one stands
        lines.append(stamp + "," + ",".join(str(int(c)) for c in cells))
    return "\r\n".join(lines) + "\r\n"


def haltech_pull(pull):
    """The pull as the writer's integers give it back: its pressure gauge, above the
    engine's ambient (given here in kPa, as the pull's pressures are absolute)."""
    out, last = [], None
    for k, (t, rpm, kpa, iat, tps) in enumerate(pull):
        raw = round(kpa * 10) if k != 4 else last
        last = raw
        out.append((t, rpm, raw / 10 - 101.3 + STANDARD_PSIA / PSI_PER_KPA,
                    round((iat + 273.15) * 10) / 10 - 273.15, round(tps * 10) / 10))
    return out


def hp_tuners(pull):
    lines = ["HP Tuners CSV Log File", "Version: 1.0", "", "[Channel Information]",
             "0,12,50,73,81",
             "Offset,Engine RPM,Manifold Absolute Pressure,Intake Air Temp,Throttle Position",
             "s,rpm,kPa,\u00b0C,%", "[Channel Data]"]
    for k, (t, rpm, kpa, iat, tps) in enumerate(pull):
        # Sparse: the temperature only every third row; the others hold the last.
        lines.append(",".join(["%.3f" % t, str(rpm), "%.1f" % kpa,
                               "%.1f" % iat if k % 3 == 0 else "", "%.1f" % tps]))
    return "\n".join(lines) + "\n"


def holding_temperature(pull, every):
    """The pull as read from a log whose temperature stands in every `every`-th row only:
    the rows between hold the last."""
    out, iat_last = [], None
    for k, (t, rpm, kpa, iat, tps) in enumerate(pull):
        iat_last = iat if k % every == 0 else iat_last
        out.append((t, rpm, kpa, iat_last, tps))
    return out


def motec(pull):
    q = lambda cells: ",".join('"%s"' % c for c in cells)
    meta = [("Format", "MoTeC CSV File"), ("Venue", "Test"), ("Vehicle", "car"), ("Driver", ""),
            ("Device", "M1"), ("Comment", ""), ("Log Date", "03/01/2027"),
            ("Log Time", "10:00:00"), ("Sample Rate", "20.000", "Hz"),
            ("Duration", "1.450", "s"), ("Range", "entire outing"), ("Beacon Markers", "")]
    lines = [q(m) for m in meta] + ["", ""]
    lines.append(q(["Time", "Engine Speed", "Manifold Pressure", "Inlet Air Temperature",
                    "Throttle Position", "Engine Speed"]))
    lines.append(q(["s", "rpm", "kPa", "C", "%", "rpm"]))
    lines.append("")
    for t, rpm, kpa, iat, tps in pull:
        lines.append(q(["%.3f" % t, rpm, "%.1f" % kpa, "%.1f" % iat, "%.1f" % tps, rpm]))
    return "\r\n".join(lines) + "\r\n"


def ecumaster(pull):
    lines = ["TIME;engine/rpm;sensors/map;sensors/iat;sensors/tps"]
    for k, (t, rpm, kpa, iat, tps) in enumerate(pull):
        lines.append(";".join(["%.3f" % t, str(rpm), "%.1f" % kpa,
                               "%.1f" % iat if k % 2 == 0 else "", "%.1f" % tps]))
    return "\n".join(lines) + "\n"


class LoggersOwnExports(unittest.TestCase):
    def measured(self, text, name):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, name)
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            return log_csv(path)

    def check(self, rows, want, channels, table):
        self.assertEqual(len(rows), len(want))
        for row, point in zip(rows, want):
            for key, value in point.items():
                if value is None or isinstance(value, str):
                    continue
                self.assertTrue(math.isclose(float(row[key]), value, rel_tol=1e-9, abs_tol=1e-9),
                                "%s: %s, not %r" % (key, row[key], value))
        for channel in channels:
            self.assertIn(channel, table)

    def test_each_export_reads_as_its_values_say(self):
        cases = {
            "haltech.csv": (haltech(PULL), haltech_pull(PULL),
                            ['manifold pressure "Manifold Pressure" (kPa gauge, gauge)',
                             'intake air temperature "Intake Air Temperature" (K)',
                             'time "Time" (s)']),
            "hpt.csv": (hp_tuners(PULL), holding_temperature(PULL, 3),
                        ['time "Offset" (s)', 'manifold pressure "Manifold Absolute Pressure"']),
            "motec.csv": (motec(PULL), PULL,
                          ['intake air temperature "Inlet Air Temperature" (C)']),
            "emu.csv": (ecumaster(PULL), holding_temperature(PULL, 2),
                        ['manifold pressure "sensors/map" (kPa, absolute)',
                         'intake air temperature "sensors/iat" (C)', 'time "TIME" (s)']),
        }
        for name, (text, pull, channels) in cases.items():
            with self.subTest(name):
                rows, table = self.measured(text, name)
                self.check(rows, expected(pull), channels, table)

    def test_known_by_content_not_by_name(self):
        rows, _ = self.measured(haltech(PULL), "export.txt")
        self.assertEqual(len(rows), len(expected(haltech_pull(PULL))))


if __name__ == "__main__":
    unittest.main(verbosity=2)
