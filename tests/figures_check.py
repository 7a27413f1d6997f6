#!/usr/bin/env python3
"""The tests' expected figures come from the Python restatements, not from the
program: the window example's texts in worked_example.tsv equal model_figures.py's,
and every exact double the model and sweep tests expect is one the restatements give."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import model_figures  # noqa: E402
import sweep_figures  # noqa: E402


def read(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return f.read()


def worked_example_texts():
    return [line.split("\t")[1] for line in read("worked_example.tsv").splitlines() if line]


class Figures(unittest.TestCase):
    def test_the_window_examples_texts_are_the_restatements(self):
        self.assertEqual(worked_example_texts(), model_figures.window_example())

    def test_every_exact_double_of_the_model_tests_is_the_restatements(self):
        figures = {repr(v) for v in model_figures.worked_example().values()}
        # The worked example's results in the two tests that check them exactly.
        text = read("model_test.cpp")
        bodies = ""
        for test in ["TEST(Brenvik, WorkedExampleGivesTheExactDoubles)",
                     "TEST(FinalDensity, IsTheChargeDensityRelativeToAmbientAir)"]:
            start = text.index(test)
            bodies += text[start:text.index("\nTEST", start + 1)]
        expected = re.findall(r"EXPECT_EQ\((?:m\.[\w.]+|finalDensity\(m\)), (\d+\.\d+)\)",
                              bodies)
        self.assertGreater(len(expected), 15)
        for value in expected:
            self.assertIn(value, figures)

    def test_every_figure_of_the_sweep_tests_is_the_restatements(self):
        pa = 14.7 * (1 - 6.87535e-6 * 5000) ** 5.25588
        runs = [sweep_figures.chain(2000, 6000, 90, pa, 0, 10, 25, 70, 70, 1.0),
                sweep_figures.chain(2000, 6000, 90, 14.7, 0, 10, 25, 70, 70, 1.0),
                sweep_figures.chain(2000, 6000, 90, 14.7, 0.5, 10, 25, 70, 70, 1.0),
                sweep_figures.chain(2000, 6000, 90, 14.7, 0, 10, 25, 70, 0, 0)]
        figures = {repr(pa)} | {repr(v) for run in runs for v in run.values()}
        expected = re.findall(r"(\d+\.\d{9,})", read("sweep_calc_test.cpp"))
        self.assertGreater(len(expected), 10)
        for value in expected:
            self.assertIn(value, figures)


if __name__ == "__main__":
    unittest.main(verbosity=2)
