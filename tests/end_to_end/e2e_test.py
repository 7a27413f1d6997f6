#!/usr/bin/env python3
"""End-to-end tests: the built program in a real window, driven with real X input.

Run on an X display (tests/with_xvfb.sh gives one). BRENVIK names the program;
ARTIFACTS names the folder that receives the screenshot.
"""
import os
import subprocess
import time
import unittest

from x_program import XProgram, xdo

BRENVIK = os.environ["BRENVIK"]
ARTIFACTS = os.environ.get("ARTIFACTS", ".")

# Where a person clicks: the middle of each field, by label (window coordinates).
LEFT, RIGHT = 5, 200
FIELDS = {
    "Cubic inches": (LEFT, 30), "Cc": (LEFT, 60), "Cf": (LEFT, 90), "RPM": (LEFT, 120),
    "CFM": (LEFT, 150), "Vol. Eff. %": (LEFT, 180), "Psi": (LEFT, 210), "Bar": (LEFT, 240),
    "Pres. Ratio": (LEFT, 270), "Air Temp. F": (LEFT, 300), "Air Temp. C": (LEFT, 330),
    "Adia. Temp. F": (LEFT, 360), "Adia. Temp. C": (LEFT, 390), "F.Density": (LEFT, 420),
    "Turbo Eff. %": (RIGHT, 30), "B.Inter. F": (RIGHT, 60), "B.Inter. C": (RIGHT, 90),
    "Inter Eff. %": (RIGHT, 120), "Temp. Drop F": (RIGHT, 150), "Temp. Drop C": (RIGHT, 180),
    "A. Inter. F": (RIGHT, 210), "A. Inter. C": (RIGHT, 240), "Pres. Drop. Psi": (RIGHT, 270),
    "Pres. Drop. Bar": (RIGHT, 300), "A.I.Density": (RIGHT, 330),
    "CFM with  Inter.": (RIGHT, 360), "CFM without Inter.": (RIGHT, 390),
    "CFM Atmospheric": (RIGHT, 420),
}
BUTTONS = {"Exit": (140, 470), "Compute": (250, 470)}
HANDLERS = {
    "Cubic inches": "setCubicInches()", "Cc": "setCc()", "Cf": "setCf()", "RPM": "setRpm()",
    "Vol. Eff. %": "setVolEff()", "Psi": "setPsi()", "Bar": "setBar()",
    "Pres. Ratio": "setPresRatio()", "Air Temp. F": "setAirTempF()",
    "Air Temp. C": "setAirTempC()", "Turbo Eff. %": "setTurboEff()",
    "Inter Eff. %": "setInterEff()", "Pres. Drop. Psi": "setPresDropPsi()",
    "Pres. Drop. Bar": "setPresDropBar()",
}
ICON_SVG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "desktop",
                        "brenvik.svg")


class Brenvik(XProgram):
    """The calculator and its window."""

    def __init__(self, *args):
        super().__init__([BRENVIK, *args], "^Brenvik$")

    def geometry(self):
        info = subprocess.run(["xwininfo", "-id", self.wid], capture_output=True,
                              text=True, check=True).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return int(values["Width"]), int(values["Height"])

    def click_field(self, label):
        x, y = FIELDS[label]
        self.click(x + 50, y + 12)

    def click_button(self, label):
        self.click(*BUTTONS[label])

    def type_into(self, label, text):
        """Clicks the field, replaces its text by typing; the field keeps focus."""
        self.click_field(label)
        xdo("key", "--clearmodifiers", "ctrl+a")
        if text:
            xdo("type", "--delay", "5", text)
        else:
            xdo("key", "BackSpace")

    def read_field(self, label):
        """Reads a field as a person copies it: focus, select all, copy."""
        self.click_field(label)
        return self.copy_focused().decode("utf-8")

    def paste_into(self, label, raw):
        """Puts raw bytes on the clipboard as UTF8_STRING, as any program may, and
        pastes them over the field's text with Ctrl+V; the field keeps focus. The
        program fetches the text while it handles the key, so keys sent after this
        one see the pasted text."""
        subprocess.run(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"],
                       input=raw, check=True, timeout=10)
        self.click_field(label)
        xdo("key", "--clearmodifiers", "ctrl+a")
        xdo("key", "--clearmodifiers", "ctrl+v")

    def pixels(self):
        return self.settled_image()

    def net_wm_icon(self):
        """The _NET_WM_ICON property as its list of cardinals."""
        out = subprocess.run(["xprop", "-id", self.wid, "-notype", "-f", "_NET_WM_ICON", "32c",
                              " = $0+", "_NET_WM_ICON"], capture_output=True, text=True,
                             check=True).stdout
        _, _, values = out.partition(" = ")
        return [int(v) for v in values.split(",") if v.strip()]

    def wm_class(self):
        return subprocess.run(["xprop", "-id", self.wid, "WM_CLASS"], capture_output=True,
                              text=True, check=True).stdout.strip()

    def finish(self, timeout=5):
        """Waits for the program to end; returns (status, standard output lines)."""
        self.proc.wait(timeout=timeout)
        out, err = self.output_text(), self.error_text()
        self.stderr = err
        if self.proc.returncode != 0:
            print(err)
        return self.proc.returncode, out.split("\n")[:-1] if out else []


class ProgramTest(unittest.TestCase):
    def start(self, *args):
        app = Brenvik(*args)
        self.addCleanup(app.kill)
        return app


class WindowTest(ProgramTest):
    def test_window_opens_with_title_and_size_and_saves_a_screenshot(self):
        app = self.start()
        self.assertEqual(app.geometry(), (435, 495))
        self.assertIn('"brenvik", "Brenvik"', app.wm_class())
        path = os.path.join(ARTIFACTS, "brenvik-window.png")
        app.screenshot(path)
        self.assertGreater(os.path.getsize(path), 0)

    def test_exit_button_writes_two_lines_and_ends_with_status_0(self):
        app = self.start()
        app.click_button("Exit")
        self.assertEqual(app.finish(), (0, ["onExit()", "Bye !"]))

    def test_escape_closes_the_window_silently_with_status_0(self):
        app = self.start()
        app.click_field("CFM")
        xdo("key", "Escape")
        self.assertEqual(app.finish(), (0, []))

    def test_command_line_arguments_change_nothing(self):
        plain = self.start()
        plain_pixels = plain.pixels()
        plain.click_button("Exit")
        plain.finish()

        app = self.start("-geometry", "50x50", "-bg", "red", "-title", "Other", "stray", "words")
        self.assertEqual(app.geometry(), (435, 495))
        self.assertEqual(app.pixels(), plain_pixels)
        app.click_button("Exit")
        self.assertEqual(app.finish(), (0, ["onExit()", "Bye !"]))


class TypingTest(ProgramTest):
    def test_bar_typed_and_left_rewrites_psi_and_ratio(self):
        app = self.start()
        app.type_into("Bar", "1")
        app.click_field("RPM")
        self.assertEqual(app.read_field("Psi"), "14.7")
        self.assertEqual(app.read_field("Pres. Ratio"), "2")
        self.assertEqual(app.read_field("Bar"), "1")
        app.click_button("Exit")
        self.assertEqual(app.finish(),
                         (0, ["setBar()", "input was : 1", "onExit()", "Bye !"]))

    def test_enter_moves_on_and_runs_the_handler_once(self):
        app = self.start()
        app.type_into("Air Temp. C", "20")
        xdo("key", "Return")
        app.click_field("RPM")
        self.assertEqual(app.read_field("Air Temp. F"), "68")
        app.click_button("Exit")
        self.assertEqual(app.finish(),
                         (0, ["setAirTempC()", "input was : 20", "onExit()", "Bye !"]))


    def test_typing_after_tab_or_enter_replaces_the_rewritten_next_field(self):
        # (field typed into, the field the key moves to and the handler rewrites,
        #  and what the next field's own handler shows from the model for 7)
        cases = [
            ("Cubic inches", "Cc", [("Cubic inches", "%g" % (7 / 16.387064)),
                                    ("Cf", "%g" % (7 / 28316.846592))]),
            ("Psi", "Bar", [("Psi", "102.9"), ("Pres. Ratio", "8")]),
            ("Air Temp. F", "Air Temp. C", [("Air Temp. F", "44.6")]),
            ("Pres. Drop. Psi", "Pres. Drop. Bar", [("Pres. Drop. Psi", "102.9")]),
        ]
        app = self.start()
        expected_trace = []
        for key in ("Tab", "Return"):
            for field, next_field, companions in cases:
                with self.subTest(field=field, key=key):
                    app.type_into(field, "100")
                    xdo("key", key)
                    xdo("type", "7")
                    app.click_field("CFM")
                    self.assertEqual(app.read_field(next_field), "7")
                    for label, text in companions:
                        self.assertEqual(app.read_field(label), text, label)
                expected_trace += [HANDLERS[field], "input was : 100",
                                   HANDLERS[next_field], "input was : 7"]
        app.click_button("Exit")
        self.assertEqual(app.finish(), (0, expected_trace + ["onExit()", "Bye !"]))


class PasteTest(ProgramTest):
    """Raw bytes from the clipboard, as any program on the desktop may put there."""

    MEGABYTE_MID_SEQUENCE = b"6" * (2 ** 20 - 3) + b"\xf0\x9f\x98"
    CASES = [
        ("reported bytes", b"\x04\x30\xff\xff\xff\xff"),
        ("lone continuation bytes", b"1\x80\xbf2"),
        ("2-byte sequence cut short", b"3\xc3"),
        ("3-byte sequences cut after 1 and 2", b"4\xe2\xe2\x82"),
        ("4-byte sequences cut after 1, 2 and 3", b"5\xf0\xf0\x9f\xf0\x9f\x98"),
        ("cut sequence inside the text", b"6\xe2\x827"),
        ("overlong forms", b"\xc0\xaf\xc1\xbf\xe0\x80\xaf\xf0\x80\x80\xaf8"),
        ("surrogates", b"9\xed\xa0\x80\xed\xbf\xbf"),
        ("beyond U+10FFFF", b"\xf4\x90\x80\x80\xf5\x80\x80\x80\xf8\x88\x80\x80\x80"),
        ("NUL bytes", b"1\x002\x00"),
        ("valid characters kept", "2.5 \u00b0C \u20ac \U0001f600".encode()),
        ("a megabyte ending mid-sequence", MEGABYTE_MID_SEQUENCE),
    ]

    def test_any_bytes_pasted_through_the_clipboard_become_valid_utf8(self):
        # Each case once through a real clipboard, each into another field (every case
        # in every field is the in-process test's table).
        app = self.start()
        expected_trace = []
        labels = list(HANDLERS)
        for number, (name, raw) in enumerate(self.CASES):
            repaired = raw.decode("utf-8", errors="replace")
            big = len(raw) > 100000
            label = labels[number * 5 % len(labels)]  # 5 is prime to 14: 12 fields
            with self.subTest(case=name, field=label):
                app.paste_into(label, raw)
                held = app.copy_focused(patience=5)
                text = held.decode("utf-8")  # strict: the field holds valid UTF-8
                if big:  # the field keeps what fits, cut at a whole character
                    self.assertGreater(len(text), 30000)
                    self.assertTrue(repaired.startswith(text))
                else:
                    self.assertEqual(text, repaired)
                app.click_button("Compute")  # leaves the field: its handler, then Compute
                self.assertIsNone(app.proc.poll(), "the program ended")
            expected_trace += [HANDLERS[label], "input was : " + text.split("\0")[0],
                               "onCompute()"]
        app.click_button("Exit")
        status, lines = app.finish(timeout=30)
        self.assertNotIn("Sanitizer", app.stderr)
        self.assertNotIn("runtime error", app.stderr)
        self.assertEqual(status, 0)
        self.assertEqual(lines, expected_trace + ["onExit()", "Bye !"])


class IconTest(ProgramTest):
    def test_window_carries_the_installed_icon_artwork(self):
        app = self.start()
        icon = app.net_wm_icon()
        self.assertEqual(icon[:2], [64, 64])
        png = subprocess.run(["rsvg-convert", "-w", "64", "-h", "64", ICON_SVG],
                             capture_output=True, check=True).stdout
        rgba = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png,
                              capture_output=True, check=True).stdout
        argb = [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]
                for i in range(0, len(rgba), 4)]
        self.assertEqual(len(argb), 64 * 64)
        self.assertEqual(icon[2:], argb)
        self.assertGreater(len(set(argb)), 10)  # a picture, not a blank square


EXAMPLE_INPUT = [("Cc", "2000"), ("RPM", "6000"), ("Vol. Eff. %", "90"), ("Bar", "1"),
                 ("Air Temp. C", "25"), ("Turbo Eff. %", "70"), ("Inter Eff. %", "70"),
                 ("Pres. Drop. Bar", "0.1")]
TRACE_NAMES = {"Cc": "setCc()", "RPM": "setRpm()", "Vol. Eff. %": "setVolEff()",
               "Bar": "setBar()", "Air Temp. C": "setAirTempC()",
               "Turbo Eff. %": "setTurboEff()", "Inter Eff. %": "setInterEff()",
               "Pres. Drop. Bar": "setPresDropBar()"}
# The texts Compute shows for the example, kept once for every test.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "figures", "worked_example.tsv"),
          encoding="utf-8") as example_file:
    EXAMPLE_OUTPUT = [tuple(line.split("\t")) for line in example_file.read().splitlines()
                      if line]


class ComputeTest(ProgramTest):
    def test_example_typed_and_computed_as_a_person_does(self):
        app = self.start()
        for label, text in EXAMPLE_INPUT:
            app.type_into(label, text)
        # The last value is still being edited: clicking Compute stores it first.
        app.click_button("Compute")
        shown = [(label, app.read_field(label)) for label, _ in EXAMPLE_OUTPUT]
        self.assertEqual(shown, EXAMPLE_OUTPUT)
        app.screenshot(os.path.join(ARTIFACTS, "brenvik-computed.png"))
        app.click_button("Exit")
        status, lines = app.finish()
        expected = []
        for label, text in EXAMPLE_INPUT:
            expected += [TRACE_NAMES[label], "input was : " + text]
        expected += ["onCompute()", "onExit()", "Bye !"]
        self.assertEqual((status, lines), (0, expected))


if __name__ == "__main__":
    unittest.main(verbosity=2)
