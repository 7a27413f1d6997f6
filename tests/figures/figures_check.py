#!/usr/bin/env python3
"""The tests' expected figures come from the Python restatements, not from the
program: the window example's texts in worked_example.tsv equal model_figures.py's,
and every exact double the model and sweep tests expect is the restatement's figure of
that same quantity at those same inputs."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import model_figures  # noqa: E402
import sweep_figures  # noqa: E402
import wall_figures  # noqa: E402


def read(path):
    with open(os.path.join(HERE, path), encoding="utf-8") as f:
        return f.read()


def test_body(text, name):
    start = text.index(name)
    end = text.find("\nTEST", start + 1)
    return text[start:end if end >= 0 else len(text)]


def worked_example_texts():
    return [line.split("\t")[1] for line in read("worked_example.tsv").splitlines() if line]


# The model's members under the names the restatement gives them.
MODEL_KEYS = {"m.cfm": "cfm", "m.cfmEff": "cfmEff", "m.cfmTurbo": "cfmTurbo",
              "m.cfmInter": "cfmInter", "m.density_drop_intercooler": "density_drop",
              "m.density_after_intercooler": "density_after", "finalDensity(m)": "final_density"}
for member, key in [("temp_adiabatic", "adiabatic"), ("temp_before_intercooler", "before"),
                    ("temp_drop", "drop"), ("temp_after_intercooler", "after")]:
    for scale in "frc":
        MODEL_KEYS[f"m.{member}.{scale}"] = f"{key}.{scale}"

# The charge air's members under the restatement's names.
AIR_KEYS = {"pressureRatio": "pr", "engineMassFlow": "w", "correctedFlow": "corr",
            "model.temp_before_intercooler.f": "tb_f", "model.temp_after_intercooler.f": "tai_f",
            "inletPsia": "p1", "outletPsia": "p2"}

PA_5000 = 14.7 * (1 - 6.87535e-6 * 5000) ** 5.25588
# Each test's charge air by its variable, and the restatement's run it is.
SWEEP_RUNS = {
    ("TEST(ChargeAir, AltitudeLowersTheInletAndRaisesThePressureRatio)", "air"):
        sweep_figures.chain(2000, 6000, 90, PA_5000, 0, 10, 25, 70, 70, 1.0),
    ("TEST(ChargeAir, AltitudeLowersTheInletAndRaisesThePressureRatio)", "sea"):
        sweep_figures.chain(2000, 6000, 90, 14.7, 0, 10, 25, 70, 70, 1.0),
    ("TEST(ChargeAir, InletLossRaisesThePressureRatio)", "air"):
        sweep_figures.chain(2000, 6000, 90, 14.7, 0.5, 10, 25, 70, 70, 1.0),
    ("TEST(ChargeAir, WithoutAnIntercoolerTheChargeLeavesAsHotAsTheCompressorMakesIt)", "air"):
        sweep_figures.chain(2000, 6000, 90, 14.7, 0, 10, 25, 70, 0, 0),
}


class Figures(unittest.TestCase):
    def test_the_window_examples_texts_are_the_restatements(self):
        self.assertEqual(worked_example_texts(), model_figures.window_example())

    def test_each_exact_double_of_the_model_tests_is_its_own_restated_figure(self):
        figures = model_figures.worked_example()
        text = read("../model/model_test.cpp")
        checked = 0
        for test in ["TEST(Brenvik, WorkedExampleGivesTheExactDoubles)",
                     "TEST(FinalDensity, IsTheChargeDensityRelativeToAmbientAir)"]:
            for expr, value in re.findall(r"EXPECT_EQ\(([\w.()]+), (\d+\.\d+)\)",
                                          test_body(text, test)):
                with self.subTest(test=test, member=expr):
                    self.assertIn(expr, MODEL_KEYS)
                    self.assertEqual(value, repr(figures[MODEL_KEYS[expr]]))
                checked += 1
        self.assertGreater(checked, 15)

    def test_each_figure_of_the_sweep_tests_is_its_own_restated_figure(self):
        text = read("../model/charge_air_test.cpp")
        checked = 0
        altitude = test_body(text, "TEST(ChargeAir, AltitudeLowersTheInletAndRaisesThePressureRatio)")
        self.assertIn(f"pressureAtAltitudeFt(5000), {PA_5000!r}", altitude)
        for (test, variable), run in SWEEP_RUNS.items():
            body = test_body(text, test)
            found = re.findall(rf"expectClose\({variable}\.([\w.]+), (\d+\.\d+),", body)
            self.assertTrue(found, (test, variable))
            for member, value in found:
                with self.subTest(test=test, variable=variable, member=member):
                    self.assertIn(member, AIR_KEYS)
                    self.assertEqual(float(value), run[AIR_KEYS[member]])
                checked += 1
        self.assertGreater(checked, 10)
        # No figure of the file is left unchecked.
        self.assertEqual(len(re.findall(r"expectClose\(\w+\.[\w.]+, \d+\.\d+,", text)), checked)

    def test_the_wall_tests_figures_are_the_restated_ones(self):
        text = read("../model/exhaust_wall_test.cpp")
        table = text[text.index("restated = {"):text.index("};", text.index("restated = {"))]
        found = dict(re.findall(r'\{"(\w+)", ([-\d.e+]+)\}', table))
        figures = wall_figures.case_figures()
        self.assertEqual(set(found), set(figures))
        for name, value in found.items():
            with self.subTest(name=name):
                self.assertEqual(float(value), figures[name])


if __name__ == "__main__":
    unittest.main(verbosity=2)
