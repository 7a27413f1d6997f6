#!/usr/bin/env python3
"""brenvik-sweep's CSV, JSON, tables and pictures for a set of commands against the
outputs saved for them (see saved_outputs/commands.txt): tables and pictures byte for
byte, CSV and JSON cell by cell with their numbers within a relative 1e-12 (an absolute
1e-12 near zero), so that a change in a last digit of full precision does not rewrite
them all. Run with --save to write the outputs anew, only where a change is meant to
change them. SWEEP names the program; the commands run from the project's root."""
import csv
import io
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SAVED = os.path.join(HERE, "saved_outputs")
SWEEP = os.path.abspath(os.environ.get("SWEEP", os.path.join(ROOT, "build", "brenvik-sweep")))

# What each command is run with, and the saved file's ending.
OUTPUTS = [("csv", ["--csv"]), ("json", ["--json"]), ("table", []), ("all", ["--all"])]

# How far a full-precision number may move and still be the saved one.
RELATIVE, ABSOLUTE = 1e-12, 1e-12


def close(a, b):
    return a == b or abs(a - b) <= max(ABSOLUTE, RELATIVE * max(abs(a), abs(b)))


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def same_csv(got, saved):
    """Where the two differ, the first cell that does, else None."""
    a = list(csv.reader(io.StringIO(got.decode("utf-8"), newline="")))
    b = list(csv.reader(io.StringIO(saved.decode("utf-8"), newline="")))
    if len(a) != len(b):
        return f"{len(a)} rows, saved {len(b)}"
    for r, (row, was) in enumerate(zip(a, b), 1):
        if len(row) != len(was):
            return f"row {r}: {len(row)} cells, saved {len(was)}"
        for c, (cell, old) in enumerate(zip(row, was), 1):
            x, y = number(cell), number(old)
            if cell != old and (x is None or y is None or not close(x, y)):
                return f"row {r}, cell {c}: {cell!r}, saved {old!r}"
    return None


def same_json(got, saved, where="$"):
    if isinstance(got, bool) or isinstance(saved, bool) or got is None or saved is None:
        same = type(got) is type(saved) and got == saved
        return None if same else f"{where}: {got!r}, saved {saved!r}"
    if isinstance(got, (int, float)) and isinstance(saved, (int, float)):
        return None if close(got, saved) else f"{where}: {got!r}, saved {saved!r}"
    if type(got) is not type(saved):
        return f"{where}: {type(got).__name__}, saved {type(saved).__name__}"
    if isinstance(got, dict):
        if list(got) != list(saved):
            return f"{where}: keys {list(got)}, saved {list(saved)}"
        return next((d for k in got if (d := same_json(got[k], saved[k], f"{where}.{k}"))), None)
    if isinstance(got, list):
        if len(got) != len(saved):
            return f"{where}: {len(got)} items, saved {len(saved)}"
        return next((d for i, (x, y) in enumerate(zip(got, saved))
                     if (d := same_json(x, y, f"{where}[{i}]"))), None)
    return None if got == saved else f"{where}: {got!r}, saved {saved!r}"


def difference(ending, got, saved):
    """None where the output is the saved one, else where it differs."""
    if ending == "csv":
        return same_csv(got, saved)
    if ending == "json":
        return same_json(json.loads(got), json.loads(saved))
    return None if got == saved else "not byte for byte the saved output"


def commands():
    with open(os.path.join(SAVED, "commands.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, *args = line.split()
                picture = bool(args) and args[-1] == "svg"
                yield name, args[:-1] if picture else args, picture


def run(args):
    done = subprocess.run([SWEEP, *args], cwd=ROOT, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr!r}")
    return done.stdout


def outputs(args, picture):
    """Each output's name and bytes for one command."""
    out = {ending: run(args + extra) for ending, extra in OUTPUTS}
    if picture:
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "picture.svg")
            run(args + ["--svg", path])
            with open(path, "rb") as f:
                out["svg"] = f.read()
    return out


class SavedOutputs(unittest.TestCase):
    def test_outputs_are_the_saved_ones(self):
        count = 0
        for name, args, picture in commands():
            for ending, text in outputs(args, picture).items():
                with self.subTest(command=name, output=ending):
                    with open(os.path.join(SAVED, f"{name}.{ending}"), "rb") as f:
                        self.assertIsNone(difference(ending, text, f.read()))
                count += 1
        self.assertGreaterEqual(count, 4 * 12)


class Tolerance(unittest.TestCase):
    def test_last_digits_pass_and_real_changes_fail(self):
        saved_csv = b"rpm,boost_psi,zone\r\n2000,14.699999999999999,ok\r\n3000,0,surge\r\n"
        cases = [
            (b"rpm,boost_psi,zone\r\n2000,14.700000000000001,ok\r\n3000,0,surge\r\n", None),
            (b"rpm,boost_psi,zone\r\n2000,14.699999999999999,ok\r\n3000,1e-13,surge\r\n", None),
            (b"rpm,boost_psi,zone\r\n2000,14.7000001,ok\r\n3000,0,surge\r\n", "cell 2"),
            (b"rpm,boost_psi,zone\r\n2000,14.699999999999999,ok\r\n3000,2e-12,surge\r\n", "cell 2"),
            (b"rpm,boost_psi,zone\r\n2000,14.699999999999999,choke\r\n3000,0,surge\r\n", "cell 3"),
            (b"rpm,boost_psi,zone\r\n2000,14.699999999999999,ok\r\n", "rows"),
        ]
        for got, fault in cases:
            with self.subTest(got=got):
                found = same_csv(got, saved_csv)
                if fault is None:
                    self.assertIsNone(found)
                else:
                    self.assertIn(fault, found or "")
        saved_json = {"rows": [{"rpm": 2000, "psi": 14.699999999999999, "zone": "ok", "x": None}]}
        self.assertIsNone(same_json(
            {"rows": [{"rpm": 2000, "psi": 14.700000000000001, "zone": "ok", "x": None}]}, saved_json))
        self.assertIsNotNone(same_json(
            {"rows": [{"rpm": 2000, "psi": 14.71, "zone": "ok", "x": None}]}, saved_json))
        self.assertIsNotNone(same_json(
            {"rows": [{"rpm": 2000, "psi": 14.699999999999999, "zone": "ok", "x": 0}]}, saved_json))
        self.assertIsNotNone(same_json(
            {"rows": [{"rpm": 2000, "zone": "ok", "psi": 14.699999999999999, "x": None}]}, saved_json))
        self.assertIsNotNone(difference("table", b"a 1.00\n", b"a 1.01\n"))


class ReadmePicture(unittest.TestCase):
    def test_readmes_picture_is_what_its_command_draws(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        start = readme.index("    bash scripts/run.sh sweep ")
        block = readme[start:readme.index("\n\n", start)].replace("\\\n", " ")
        words = block.split()[3:]  # after "bash scripts/run.sh sweep"
        picture = words[words.index("--svg") + 1]
        with tempfile.TemporaryDirectory() as folder:
            drawn = os.path.join(folder, "picture.svg")
            words[words.index("--svg") + 1] = drawn
            run(words)
            with open(drawn, "rb") as f, open(os.path.join(ROOT, picture), "rb") as saved:
                self.assertEqual(f.read(), saved.read(), "run README's command to draw it anew")
        self.assertIn(f"]({picture})", readme)


def save():
    for name, args, picture in commands():
        for ending, text in outputs(args, picture).items():
            with open(os.path.join(SAVED, f"{name}.{ending}"), "wb") as f:
                f.write(text)


if __name__ == "__main__":
    if sys.argv[1:] == ["--save"]:
        save()
    else:
        unittest.main()
