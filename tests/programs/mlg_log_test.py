#!/usr/bin/env python3
"""brenvik-sweep --log on MegaLogViewer's binary logs: a pull written here by a writer
restated from the format's published description (big-endian header, a descriptor a
field, blocks of a record and its check byte), read back by the program and measured by
log_test's formulas; a damaged record left out and said so. SWEEP names the program."""
import math
import os
import struct
import tempfile
import unittest

from log_test import ENGINE, PSI_PER_KPA, STANDARD_PSIA, expected_point, f_from_c, log_csv

# type, name, units, scale, transform: RPM u16, MAP in tenths of a kPa (u16), IAT a
# signed byte in C offset by 40, TPS u08, Time f32.
FIELDS = [(2, "RPM", "rpm", 1.0, 0.0), (2, "MAP", "kPa", 0.1, 0.0),
          (1, "IAT", "C", 1.0, -40.0), (0, "TPS", "%", 1.0, 0.0), (7, "Time", "s", 1.0, 0.0)]
FORMATS = {0: ">B", 1: ">b", 2: ">H", 7: ">f"}


def mlg(records, version=1, spoil=()):
    """The bytes of a log of FIELDS holding these raw records; the records numbered in
    `spoil` get a check byte one off."""
    header = 24 if version == 2 else 22
    descriptor = 89 if version == 2 else 55
    record = sum(struct.calcsize(FORMATS[t]) for t, *_ in FIELDS)
    info = b'"made up for Brenvik\'s tests"\n\0'
    info_at = header + len(FIELDS) * descriptor
    out = b"MLVLG\0" + struct.pack(">HI", version, 0)
    out += struct.pack(">I" if version == 2 else ">H", info_at)
    out += struct.pack(">IHH", info_at + len(info), record, len(FIELDS))
    for t, name, units, scale, transform in FIELDS:
        d = struct.pack(">B34s10sBffb", t, name.encode(), units.encode(), 0, scale, transform, 0)
        out += d + (b"\0" * 34 if version == 2 else b"")
    out += info
    blocks = []
    for i, raw in enumerate(records):
        body = b"".join(struct.pack(FORMATS[t], v) for (t, *_), v in zip(FIELDS, raw))
        check = (sum(body) + (1 if i in spoil else 0)) % 256
        blocks.append(struct.pack(">BBH", 0, i % 256, (i * 1000) % 65536) + body + bytes([check]))
    return out + b"".join(blocks)


def pull():
    """A full-throttle pull from 2500 to 6500 rpm, a record every 100 rpm."""
    records = []
    for i, rpm in enumerate(range(2500, 6600, 100)):
        kpa10 = 1800 + (rpm - 2500) // 4  # 180.0 to 280.0 kPa absolute
        records.append((rpm, kpa10, 35 + i // 10, 100 if i % 7 else 85, i * 0.1))
    return records


def f32(x):
    """A number as the format stores a scale or a time: a 32-bit float."""
    return struct.unpack(">f", struct.pack(">f", x))[0]


def expected(records):
    points = []
    for rpm, kpa10, iat, tps, t in records:
        if tps < 90:
            continue
        point = expected_point(rpm, kpa10 * f32(0.1) * PSI_PER_KPA, STANDARD_PSIA,
                               iat_f=f_from_c(iat - 40))
        if point["pressure_ratio"] >= 1:
            points.append({"time_s": f32(t), **point})
    return points


class MegaLogViewer(unittest.TestCase):
    def measured(self, data):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "pull.mlg")
            with open(path, "wb") as f:
                f.write(data)
            return log_csv(path)

    def test_a_pull_reads_as_its_values_say_in_either_version(self):
        for version in (1, 2):
            with self.subTest(version=version):
                rows, table = self.measured(mlg(pull(), version))
                want = expected(pull())
                self.assertEqual(len(rows), len(want))
                for row, point in zip(rows, want):
                    for key, value in point.items():
                        if value is None or isinstance(value, str):
                            continue
                        self.assertTrue(math.isclose(float(row[key]), value, rel_tol=1e-9),
                                        "%s: %s, not %r" % (key, row[key], value))
                self.assertIn('manifold pressure "MAP" (kPa, absolute)', table)
                self.assertNotIn("left out", table)

    def test_a_damaged_record_is_left_out_and_said_so(self):
        records = pull()
        data = mlg(records, spoil={3})
        rows, table = self.measured(data)
        kept = records[:3] + records[4:]
        self.assertEqual(len(rows), len(expected(kept)))
        record = sum(struct.calcsize(FORMATS[t]) for t, *_ in FIELDS)
        first = data.index(b"made up") - 1 + len(b'"made up for Brenvik\'s tests"\n\0')
        self.assertIn("pull.mlg: 1 record left out, the first at byte %d: a check byte that "
                      "does not match its record" % (first + 3 * (4 + record + 1)), table)


if __name__ == "__main__":
    unittest.main(verbosity=2)
