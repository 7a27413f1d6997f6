#!/usr/bin/env python3
"""Faults a tuner or a hostile file can provoke in brenvik-sweep and brenvik-match's
command line: failed writes, CSV as RFC 4180 asks, notes from flags not text, map
names told apart, a suspect flow unit, ranges every engine fits in, escaped outside
text. SWEEP and MATCH name the programs."""
import csv
import io
import json
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SWEEP = os.path.abspath(os.environ["SWEEP"])
MATCH = os.path.abspath(os.environ["MATCH"])
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
SMALL = os.path.join(EXAMPLES, "small-compressor.csv")
ENGINE = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92",
          "--psi", "2500:5,4000:18,7000:16", "--temp-c", "25", "--turbo-eff", "72",
          "--inter-eff", "70", "--drop-psi", "1.5"]


def run(*args, program=SWEEP, stdout=subprocess.PIPE, env=None):
    return subprocess.run([program, *args], stdout=stdout, stderr=subprocess.PIPE,
                          timeout=30, env=env)


def is_device(path):
    return stat.S_ISCHR(os.stat(path).st_mode)


class FailedWrites(unittest.TestCase):
    def test_a_full_disk_is_an_error_and_takes_back_what_was_written(self):
        with tempfile.TemporaryDirectory() as folder, open("/dev/full", "w") as full:
            svg = os.path.join(folder, "line.svg")
            done = run(*ENGINE, "--svg", svg, stdout=full)
            self.assertEqual(done.returncode, 2)
            self.assertEqual(done.stderr.decode(),
                             "brenvik-sweep: standard output: no space left on device\n")
            self.assertEqual(os.listdir(folder), [])
            for args, option in [(["--svg", "/dev/full"], "--svg"),
                                 (["--png", "/dev/full"], "--png"),
                                 (["--svg", svg, "--png", "/dev/full"], "--png"),
                                 (["--map", SMALL, "--rank-csv", "/dev/full"], "--rank-csv")]:
                with self.subTest(args=args):
                    done = run(*ENGINE, *args)
                    self.assertEqual((done.returncode, done.stdout), (2, b""))
                    self.assertEqual(done.stderr.decode(), "brenvik-sweep: " + option +
                                     ' "/dev/full": no space left on device\n')
                    self.assertEqual(os.listdir(folder), [])
                    self.assertTrue(is_device("/dev/full"))

    def test_file_faults_say_why(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "none", "line.svg")
            cases = [(["--svg", missing], '--svg "%s": no such file or directory' % missing),
                     (["--svg", folder], '--svg "%s": is a directory' % folder),
                     (["--map", folder], "--map: %s: is a directory" % folder)]
            for args, message in cases:
                with self.subTest(args=args):
                    done = run(*ENGINE, *args)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stderr.decode(), "brenvik-sweep: " + message + "\n")


class WrittenText(unittest.TestCase):
    def maps_named(self, folder, *names):
        paths = []
        for name in names:
            path = os.path.join(folder, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copy(SMALL, path)
            paths += ["--map", path]
        return paths

    def test_csv_is_rfc_4180_whatever_a_map_is_called(self):
        with tempfile.TemporaryDirectory() as folder:
            maps = self.maps_named(folder, 'my,"map.csv', "plain.csv")
            rank = os.path.join(folder, "rank.csv")
            done = run(*ENGINE, *maps, "--csv", "--rank-csv", rank)
            self.assertEqual(done.returncode, 0, done.stderr)
            text = done.stdout.decode()
            self.assertIn('"my,""map"', text)
            self.assertTrue(text.endswith("\r\n"))
            rows = list(csv.reader(io.StringIO(text, newline="")))
            self.assertTrue(all(len(r) == len(rows[0]) for r in rows))
            self.assertEqual({r[rows[0].index("map")] for r in rows[1:]}, {'my,"map', "plain"})
            with open(rank, newline="") as f:
                ranking = list(csv.reader(f))
            self.assertTrue(all(len(r) == len(ranking[0]) for r in ranking))
            self.assertEqual(sorted(r[1] for r in ranking[1:]), ['my,"map', "plain"])

    def test_notes_come_from_what_happened_not_from_a_name(self):
        with tempfile.TemporaryDirectory() as folder:
            maps = self.maps_named(folder, "my,map+.csv", "x~.csv", "y*.csv")
            done = run(*ENGINE, *maps, "--all")
            self.assertEqual(done.returncode, 0)
            out = done.stdout.decode()
            self.assertIn("my,map+", out)
            for note in ["power target without boost", "did not settle", "outside every island"]:
                self.assertNotIn(note, out)

    def test_maps_of_one_name_are_told_apart(self):
        with tempfile.TemporaryDirectory() as folder:
            maps = self.maps_named(folder, "a/turbo.csv", "b/turbo.csv", "c/TURBO.CSV")
            maps += maps[4:6]
            done = run(*ENGINE, *maps, "--json")
            self.assertEqual(done.returncode, 0)
            ranking = json.loads(done.stdout)["ranking"]
            self.assertEqual(sorted(r["map"] for r in ranking),
                             ["a/turbo", "b/turbo", "c/TURBO (1)", "c/TURBO (2)"])

    def test_a_flow_far_off_the_map_warns_of_its_unit(self):
        with tempfile.TemporaryDirectory() as folder:
            # The small map's flows in kg/s, read as lb/min: every point lies far right.
            lines = open(SMALL).read().splitlines()
            out = []
            for line in lines:
                cells = line.split(",")
                if len(cells) == 3 and cells[0] != "curve" and not line.startswith("#"):
                    cells[1] = repr(float(cells[1]) * 0.45359237 / 60)
                out.append(",".join(cells))
            path = os.path.join(folder, "kg.csv")
            with open(path, "w") as f:
                f.write("\n".join(out) + "\n")
            done = run(*ENGINE, "--map", path)
            self.assertEqual(done.returncode, 0)
            self.assertIn("warning: every point lies above the flow range of the map \"kg\"",
                          done.stderr.decode())
            self.assertIn("--map-flow-unit", done.stderr.decode())
            self.assertEqual(run(*ENGINE, "--map", SMALL).stderr, b"")

    def test_unreachable_rows_keep_every_defined_value(self):
        args = ENGINE[:6] + ["--target-hp", "2000", "--afr", "12.5", "--bsfc", "0.55"] + \
            ENGINE[8:] + ["--json"]
        done = run(*args)
        self.assertEqual(done.returncode, 0, done.stderr)
        row = json.loads(done.stdout)[0]
        self.assertEqual(row["target"], "unreachable")
        # 2000 cc at 2000 rpm is 2000 / 28316.846592 cf x 1000 strokes a minute; 85 %.
        self.assertAlmostEqual(row["cfm_atmospheric"], 2000 / 28316.846592 * 1000 * 0.85,
                               places=3)
        self.assertIsNone(row["pressure_ratio"])


class Ranges(unittest.TestCase):
    def test_every_quantity_has_a_range_any_engine_fits_in(self):
        def replaced(option, text):
            args = list(ENGINE)
            if option in args:
                args[args.index(option) + 1] = text
            else:
                args += [option, text]
            return args
        cases = [
            (replaced("--cc", "1e308"), '--cc "1e308": must be above 0 and at most 100000 cc'),
            (replaced("--cc", "100001"), "at most 100000 cc"),
            (replaced("--rpm", "1000:30500:500"), "at most 30000 rpm"),
            (replaced("--baro-psi", "0.0001"), '--baro-psi "0.0001": must be from 5 to 17 psia'),
            (replaced("--temp-c", "61"), "must be from -60 to 60 C"),
            (replaced("--psi", "1e300"), "must be from 0 to 150 psi"),
            (replaced("--psi", "2000:140,7000:1"), "the pressure ratio at 2000 rpm is 10.5238"),
            (replaced("--afr", "4.9") + ["--bsfc", "0.5"], "must be from 5 to 25"),
            (replaced("--bsfc", "1.6") + ["--afr", "12"], "must be from 0.2 to 1.5 lb/hp/h"),
            (replaced("--turbos", "9"), "must be a whole number from 1 to 8"),
        ]
        for args, words in cases:
            with self.subTest(args=" ".join(args)):
                done = run(*args)
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                self.assertIn(words, done.stderr.decode())
        # The ends of a range are inside it.
        for option, text in [("--cc", "100000"), ("--temp-c", "-60"), ("--temp-f", "140"),
                             ("--baro-psi", "17")]:
            args = replaced(option, text)
            if option == "--temp-f":
                args = replaced("--temp-c", "x")
                i = args.index("--temp-c")
                args[i:i + 2] = ["--temp-f", "140"]
            with self.subTest(option=option):
                self.assertEqual(run(*args).returncode, 0)

    def test_outside_text_is_never_echoed_raw(self):
        hostile = "\x1b[2J\x07" + "9" * 100
        args = list(ENGINE)
        args[args.index("--rpm") + 1] = hostile
        done = run(*args)
        self.assertEqual(done.returncode, 2)
        err = done.stderr.decode()
        self.assertNotIn("\x1b", err)
        self.assertNotIn("\x07", err)
        # Forty characters: five escaped or plain, then 35 digits.
        self.assertIn('--rpm "\\x1b[2J\\x07' + "9" * 35 + '"...: not a number', err)
        args = list(ENGINE)
        args[args.index("--ve") + 1] = "2000:90,3000:\x1b[2J"
        done = run(*args)
        self.assertEqual(done.returncode, 2)
        self.assertIn('the point "3000:\\x1b[2J" has no value', done.stderr.decode())
        done = run(*ENGINE, "--\xff\x1b")
        self.assertEqual(done.returncode, 2)
        self.assertNotIn(b"\x1b", done.stderr)
        self.assertNotIn(b"\xff", done.stderr)


class MatchCommandLine(unittest.TestCase):
    def test_help_and_version_print_without_a_window(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        sweep_help = run("--help").stdout.decode()
        # The options' part both programs print, from the first group to the examples.
        options = sweep_help[sweep_help.index("A CURVE is"):sweep_help.index("Examples:")]
        for flag in ["--help", "-h"]:
            with self.subTest(flag=flag):
                match = run(flag, program=MATCH, env=env)
                self.assertEqual((match.returncode, match.stderr), (0, b""))
                text = match.stdout.decode()
                self.assertTrue(text.startswith("Usage: brenvik-match [FILE.brenvik | OPTIONS]\n"))
                self.assertIn(options.strip(), text)
                self.assertNotIn("brenvik-sweep --cc", text)  # the sweep's examples are its own
                self.assertEqual(run(flag).stdout.decode(), sweep_help)
        match = run("--version", program=MATCH, env=env)
        sweep = run("--version")
        self.assertEqual((match.returncode, match.stdout), (0, sweep.stdout.replace(b"sweep", b"match")))


class OneReaderOfOptions(unittest.TestCase):
    """A flag given a value is refused, in either spelling of a value, and the same words
    read alike in both programs."""

    def test_a_flag_given_a_value_is_refused(self):
        for word in ["--csv=false", "--all=no", "--overlay=false", "--csv=", "--json=1"]:
            with self.subTest(word=word):
                done = run(*ENGINE, word)
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                name, value = word.split("=", 1)
                self.assertEqual(done.stderr.decode(),
                                 f'brenvik-sweep: {name} "{value}": a flag takes no value; '
                                 "leave it out to switch it off\n")

    def test_a_value_that_looks_like_a_flag_is_a_value(self):
        # --map's value is a file's name, even when it is spelled like a flag.
        done = run(*ENGINE, "--map", "--csv=false")
        self.assertEqual(done.returncode, 2)
        self.assertNotIn(b"a flag takes no value", done.stderr)

    def test_a_number_too_large_for_a_double_is_out_of_range(self):
        for option, text in [("--cc", "1e309"), ("--ve", "2000:85,4500:1e999"),
                             ("--rpm", "-1e309")]:
            with self.subTest(option=option):
                args = list(ENGINE)
                args[args.index(option) + 1] = text
                done = run(*args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(b"out of range", done.stderr)
                self.assertNotIn(b"not a number", done.stderr)

    def test_unknown_words_are_named(self):
        done = run(*ENGINE, "--boost-pressure", "3")
        self.assertEqual((done.returncode, done.stderr.decode()),
                         (2, 'brenvik-sweep: "--boost-pressure": unknown option\n'))


if __name__ == "__main__":
    unittest.main(verbosity=2)
