#!/usr/bin/env python3
"""brenvik-match end to end: the built program in a real window, driven with real X
input. BRENVIK_MATCH and SWEEP name the programs; ARTIFACTS the folder for screenshots."""
import os
import re
import shlex
import subprocess
import tempfile
import time
import unittest

from x_program import XProgram, clipboard_bytes, window_named, xdo

MATCH = os.path.abspath(os.environ["BRENVIK_MATCH"])
SWEEP = os.path.abspath(os.environ["SWEEP"])
ARTIFACTS = os.environ.get("ARTIFACTS", ".")
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
LARGE = os.path.realpath(os.path.join(EXAMPLES, "large-compressor.csv"))
SMALL = os.path.realpath(os.path.join(EXAMPLES, "small-compressor.csv"))
PULL = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "logs",
                                     "pull-tab-maf.txt"))
ENGINE = ["--cc", "2000", "--rpm", "2000:7000:500", "--ve", "2000:85,4500:98,7000:92",
          "--psi", "2500:5,4000:18,7000:16", "--temp-c", "25", "--turbo-eff", "map",
          "--inter-eff", "70", "--drop-psi", "1.5", "--afr", "12.5", "--bsfc", "0.55"]

# Where a person clicks, in window coordinates.
FIRST_BOOST_VALUE = (294, 144)
ROWS = (700, 560)  # a cell of the table
COMMAND = (700, 721)
TURBINE_TAB = (95, 40)
BACK_PRESSURE = (215, 170)  # on the Turbine tab
SPOOL_TAB = (153, 40)
SPOOL_STEP = (270, 119)  # on the Spool tab: the engine speed of a full-throttle step
CHART = (580, 41)  # the choice of the charts shown
WINDOW_WIDTH = 1020
# Pixel rows of the charts' view at the usual size, below where the choice's menu opens.
VIEW_ROWS = range(200, 420)


def menus_open():
    """The menus open on the display: its mapped override-redirect windows' tops and
    heights, in the screen's pixels."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True,
                          timeout=10).stdout
    found = []
    for wid in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M):
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True,
                              timeout=10).stdout
        if "Override Redirect State: yes" in info and "Map State: IsViewable" in info:
            found.append((int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1)),
                          int(re.search(r"Height:\s+(\d+)", info).group(1))))
    return found


class Match(XProgram):
    def __init__(self, *args):
        super().__init__([MATCH, *args], "^Brenvik Match$")

    def copy_at(self, x, y):
        """Clicks a text, selects it all and copies it, as a person does."""
        self.click(x, y)
        return self.copy_focused().decode("utf-8")

    def rows(self):
        """The table as Ctrl+C copies it: tab-separated, a header line, a line a row."""
        return self.copy_at(*ROWS)

    def command(self):
        return self.copy_at(*COMMAND)

    def type_into(self, tab, field, text, option):
        """Types a field's text on a tab over what it held, as a person does; returns the
        command line's arguments once the option shows in it."""
        self.click(*tab)
        self.replace_text(*field, text)
        deadline = time.time() + 10
        while time.time() < deadline and option not in self.command():
            time.sleep(0.05)
        return shlex.split(self.command())[1:]

    def replace_text(self, x, y, text):
        self.click(x, y)
        xdo("key", "--clearmodifiers", "ctrl+a")
        xdo("type", "--delay", "20", text)

    def choose_file(self, keys, title, path):
        """Opens the file dialog with its shortcut and types a path into it, key by
        key, as a person does."""
        self.click(*ROWS)
        xdo("key", "--clearmodifiers", keys)
        chooser = window_named(title)
        xdo("key", "--clearmodifiers", "ctrl+a")
        xdo("type", "--delay", "15", path)
        xdo("key", "Return")
        deadline = time.time() + 10
        while time.time() < deadline:
            if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                              capture_output=True).returncode != 0:
                return
            time.sleep(0.05)
        raise AssertionError("the chooser " + chooser + " stayed open")

    def screenshot(self, name):
        super().screenshot(os.path.join(ARTIFACTS, name))

    def view_pixels(self):
        """The charts' view as its RGB bytes, row by row, once drawing has settled."""
        image, row = self.settled_image(), 3 * WINDOW_WIDTH
        return b"".join(image[y * row + 3 * 370:y * row + 3 * 1010] for y in VIEW_ROWS)

    def view_changes_from(self, before, timeout=10):
        """Whether the view comes to differ from `before` within the time."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.view_pixels() != before:
                return True
            time.sleep(0.05)
        return False

    def view_becomes(self, expected, timeout=10):
        """Whether the view comes to be `expected` within the time."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.view_pixels() == expected:
                return True
            time.sleep(0.05)
        return False

    def pick_chart(self, key):
        """Opens the choice of charts with a click and moves to the next or the last
        entry with a key, as a person does; returns once the view has changed."""
        before = self.view_pixels()
        self.click(*CHART)
        xdo("key", key)
        xdo("key", "Return")
        deadline = time.time() + 10
        while time.time() < deadline:
            now = self.view_pixels()
            if now != before:
                return now
            time.sleep(0.05)
        raise AssertionError("the view stayed as it was")

    def quit(self):
        self.click(*ROWS)
        xdo("key", "--clearmodifiers", "ctrl+q")
        self.proc.wait(timeout=10)
        return self.proc.returncode, self.error_text()


class MatchWindowTest(unittest.TestCase):
    def start(self, *args):
        app = Match(*args)
        self.addCleanup(app.kill)
        return app

    def check_saved_rows(self, app, args):
        """The rows saved through the dialog are brenvik-sweep's CSV for the arguments."""
        with tempfile.TemporaryDirectory() as folder:
            saved = os.path.join(folder, "rows.csv")
            app.choose_file("ctrl+s", "^Save rows", saved)
            with open(saved) as f:
                mine = f.read()
        sweep = subprocess.run([SWEEP, *args, "--csv"], capture_output=True, text=True,
                               timeout=30)
        self.assertEqual(sweep.returncode, 0, sweep.stderr)
        self.assertEqual(mine, sweep.stdout)

    def test_a_tuner_changes_the_boost_opens_a_map_and_saves_the_rows(self):
        app = self.start(*ENGINE, "--map", LARGE)
        first = app.rows()
        self.assertEqual(first.splitlines()[0].split("\t")[:3], ["rpm", "boost psi", "PR"])
        self.assertIn("\tzone\t", first.splitlines()[0])
        self.assertEqual(len(first.splitlines()), 12)
        self.assertIn("\tsurge\t", first)
        self.assertEqual(shlex.split(app.command()), ["brenvik-sweep", *ENGINE, "--map", LARGE])
        app.screenshot("brenvik-match-large.png")

        # The first boost point, 5 psi, becomes 9: the rows follow at once.
        app.replace_text(*FIRST_BOOST_VALUE, "9")
        changed = app.rows()
        self.assertNotEqual(changed, first)
        args = shlex.split(app.command())[1:]
        self.assertEqual(args[args.index("--psi") + 1], "2500:9,4000:18,7000:16")

        app.choose_file("ctrl+o", "^Open compressor map$", SMALL)
        args = shlex.split(app.command())[1:]
        self.assertEqual(args[args.index("--map") + 1], SMALL)
        self.assertNotIn(LARGE, args)
        self.assertNotEqual(app.rows(), changed)
        app.screenshot("brenvik-match-small.png")

        self.check_saved_rows(app, args)

        status, errors = app.quit()
        self.assertEqual(status, 0)
        self.assertNotIn("Sanitizer", errors)
        self.assertNotIn("runtime error", errors)

    def test_the_window_grows_and_the_map_and_table_take_the_room(self):
        app = self.start(*ENGINE, "--map", SMALL, "--map", LARGE, "--overlay")
        app.screenshot("brenvik-match-default.png")
        xdo("windowsize", app.wid, "1500", "1000")
        deadline = time.time() + 10
        while time.time() < deadline:
            geometry = subprocess.run(["xdotool", "getwindowgeometry", app.wid],
                                      capture_output=True, text=True).stdout
            if "1500x1000" in geometry:
                break
            time.sleep(0.05)
        self.assertIn("1500x1000", geometry)
        app.screenshot("brenvik-match-enlarged.png")
        # The table still answers where it now lies: lower and wider.
        app.click(1100, 800)
        xdo("key", "--clearmodifiers", "ctrl+c")
        deadline = time.time() + 5
        while time.time() < deadline and not clipboard_bytes().startswith(b"rpm\t"):
            time.sleep(0.05)
        self.assertEqual(len(clipboard_bytes().decode().splitlines()), 1 + 2 * 11)
        status, errors = app.quit()
        self.assertEqual(status, 0)

    def test_bench_tables_and_the_turbine_tab_make_the_whole_turbo(self):
        bench = os.path.join(os.path.dirname(SMALL), "bench-compressor.txt")
        vnt = os.path.join(os.path.dirname(SMALL), "vnt-turbine.txt")
        app = self.start(*ENGINE, "--map", SMALL, "--vane", "0.8")
        app.choose_file("ctrl+o", "^Open compressor map$", bench)
        app.choose_file("ctrl+u", "^Open turbine map$", vnt)
        args = shlex.split(app.command())[1:]
        self.assertEqual(args[args.index("--map") + 1], bench)
        self.assertEqual(args[args.index("--turbine") + 1], vnt)
        self.assertIn("wastegate", app.rows().splitlines()[0])
        args = app.type_into(TURBINE_TAB, BACK_PRESSURE, "1.5", "--back-psi")
        self.assertEqual(args[args.index("--back-psi") + 1], "1.5")
        app.screenshot("brenvik-match-turbine.png")
        # Too small for both charts at their size, the view shows the map's; the choice
        # over it brings up the turbine's, and back.
        compressor = app.view_pixels()
        app.pick_chart("Down")
        app.screenshot("brenvik-match-turbine-chart.png")
        self.assertEqual(app.pick_chart("Up"), compressor)
        self.check_saved_rows(app, args)
        status, errors = app.quit()
        self.assertEqual(status, 0)
        self.assertNotIn("Sanitizer", errors)

    def test_the_spool_tab_runs_the_turbo_in_time_and_shows_its_chart(self):
        bench = os.path.join(os.path.dirname(SMALL), "bench-compressor.txt")
        turbine = os.path.join(os.path.dirname(SMALL), "turbine.csv")
        app = self.start(*ENGINE, "--map", bench, "--turbine", turbine)
        maps = app.view_pixels()
        args = app.type_into(SPOOL_TAB, SPOOL_STEP, "3500", "--spool-at 3500")
        self.assertEqual(args[args.index("--spool-at") + 1], "3500")
        # At the usual size the boost in time stands by itself in the view.
        self.assertNotEqual(app.view_pixels(), maps)
        app.screenshot("brenvik-match-spool.png")
        # The pointer over the chart reads out the run there, beside it; off the chart, the
        # readout goes and the chart is as it was.
        still = app.view_pixels()
        xdo("mousemove", "--window", app.wid, "700", "300")
        self.assertTrue(app.view_changes_from(still), "no readout at the pointer")
        app.screenshot("brenvik-match-spool-readout.png")
        xdo("mousemove", "--window", app.wid, "100", "300")
        self.assertTrue(app.view_becomes(still), "the readout stayed off the chart")
        # The picture saved through the dialog is brenvik-sweep's, the boost in time in it.
        with tempfile.TemporaryDirectory() as folder:
            saved, theirs = os.path.join(folder, "spool.svg"), os.path.join(folder, "sweep.svg")
            app.choose_file("ctrl+s", "^Save rows", saved)
            sweep = subprocess.run([SWEEP, *args, "--svg", theirs], capture_output=True,
                                   text=True, timeout=60)
            self.assertEqual(sweep.returncode, 0, sweep.stderr)
            with open(saved, "rb") as mine, open(theirs, "rb") as other:
                picture = mine.read()
                self.assertEqual(picture, other.read())
            self.assertIn(b"spool-path", picture)
        status, errors = app.quit()
        self.assertEqual(status, 0)
        self.assertNotIn("Sanitizer", errors)

    def test_the_chart_menu_opens_on_the_screen(self):
        # The window at the screen's top, the last of five charts chosen: the menu, which
        # would open with that entry over the choice, stands whole on the screen, with
        # the keys moving from the chosen entry as before.
        bench = os.path.join(EXAMPLES, "bench-compressor.txt")
        app = self.start(*ENGINE, "--map", bench, "--map",
                         os.path.join(EXAMPLES, "small-compressor.csv"), "--turbine",
                         os.path.join(EXAMPLES, "vnt-turbine.txt"), "--vane", "0.8")
        xdo("windowmove", "--sync", app.wid, "0", "0")
        first = app.pick_chart("Down")  # from the first map's chart to its turbine's
        for _ in range(2):
            app.pick_chart("Down")
        self.assertNotEqual(app.pick_chart("Up"), first)  # the small map's
        app.pick_chart("Down")  # the last
        self.assertEqual(menus_open(), [])
        app.click(*CHART)
        deadline = time.time() + 10
        while not menus_open() and time.time() < deadline:
            time.sleep(0.05)
        menus = menus_open()
        xdo("key", "Escape")
        self.assertEqual(len(menus), 1)
        top, height = menus[0]
        self.assertGreaterEqual(top, 0)
        self.assertGreater(height, 4 * 16)  # its five entries, whole

    def test_a_log_typed_into_the_dialog_lays_its_pull_on_the_map(self):
        app = self.start(*ENGINE, "--map", SMALL)
        before = app.settled_image()
        app.choose_file("ctrl+l", "^Open engine log$", PULL)
        args = shlex.split(app.command())[1:]
        self.assertEqual(args[args.index("--log") + 1], PULL)
        self.assertNotEqual(app.settled_image(), before)  # the points are drawn
        app.screenshot("brenvik-match-log.png")
        status, errors = app.quit()
        self.assertEqual(status, 0)
        self.assertNotIn("Sanitizer", errors)

    def test_a_saved_match_given_alone_opens_as_it_was_saved(self):
        with tempfile.TemporaryDirectory() as folder:
            saved = os.path.join(folder, "shared by mail.brenvik")
            with open(saved, "w") as f:
                f.write("brenvik-sweep " + " ".join(shlex.quote(a) for a in ENGINE) +
                        " --map " + shlex.quote(SMALL) + "\n")
            app = self.start(saved)
            self.assertEqual(shlex.split(app.command()), ["brenvik-sweep", *ENGINE, "--map", SMALL])
            self.assertIn("\tzone\t", app.rows().splitlines()[0])
            status, errors = app.quit()
            self.assertEqual(status, 0)

    def test_a_faulty_option_opens_the_window_with_the_fault(self):
        app = self.start(*ENGINE[:4], "--ve", "abc", *ENGINE[6:])
        self.assertEqual(shlex.split(app.command())[6], "abc")
        self.assertEqual(app.rows(), "")  # nothing good to show yet
        app.screenshot("brenvik-match-fault.png")
        status, errors = app.quit()
        self.assertEqual(status, 0)
        self.assertNotIn("Sanitizer", errors)


if __name__ == "__main__":
    unittest.main(verbosity=2)
