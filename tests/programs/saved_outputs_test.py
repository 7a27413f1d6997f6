#!/usr/bin/env python3
"""brenvik-sweep's CSV, JSON, tables and pictures for a set of commands, byte for byte
against the outputs saved for them (see saved_outputs/commands.txt). Run with --save
to write the outputs anew, only where a change is meant to change them. SWEEP names
the program; the commands run from the project's root."""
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
                        self.assertEqual(text, f.read())
                count += 1
        self.assertGreaterEqual(count, 4 * 12)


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
