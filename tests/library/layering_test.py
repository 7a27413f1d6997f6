#!/usr/bin/env python3
"""The code's layout holds: the model includes nothing of the library or a window; the
library's rooms include only rooms below them and nothing of a program or toolkit;
no program includes another's code; no two files include each other, even by way of
others."""
import os
import re
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The library's rooms, bottom first; a room may include those on its floor or below.
FLOORS = [["text_and_files"], ["map_files", "log_files"], ["request"],
          ["rows", "logged_points"], ["output", "pictures", "spool"], ["pipeline"]]
PROGRAMS = ["ui", "sweep", "match"]
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)


def sources(folder):
    for base, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(base, name)
                yield os.path.relpath(path, ROOT), open(path, encoding="utf-8").read()


def includes(text):
    return [(kind == "<", name) for kind, name in INCLUDE.findall(text)]


def floor_of(room):
    return next(i for i, rooms in enumerate(FLOORS) if room in rooms)


class Layering(unittest.TestCase):
    def test_every_room_is_known(self):
        rooms = sorted(d for d in os.listdir(os.path.join(ROOT, "calc"))
                       if os.path.isdir(os.path.join(ROOT, "calc", d)))
        self.assertEqual(rooms, sorted(r for floor in FLOORS for r in floor))
        loose = [f for f in os.listdir(os.path.join(ROOT, "calc"))
                 if os.path.isfile(os.path.join(ROOT, "calc", f))]
        self.assertEqual(loose, [])

    def test_the_model_stands_on_the_standard_library_alone(self):
        model = {name for name in os.listdir(os.path.join(ROOT, "model"))}
        for path, text in sources("model"):
            for system, name in includes(text):
                with self.subTest(file=path, include=name):
                    self.assertTrue(system or name in model)
                    self.assertFalse(name.startswith(("FL/", "CLI/", "nlohmann/")))

    def test_no_room_of_the_library_reaches_up_or_out(self):
        for path, text in sources("calc"):
            room = path.split(os.sep)[1]
            for system, name in includes(text):
                if system:
                    self.assertFalse(name.startswith("FL/"), (path, name))
                    continue
                with self.subTest(file=path, include=name):
                    if "/" in name:
                        self.assertLessEqual(floor_of(name.split("/")[0]), floor_of(room))
                    else:  # the model's
                        self.assertTrue(os.path.exists(os.path.join(ROOT, "model", name)))

    def test_no_program_includes_another(self):
        for program in PROGRAMS:
            for path, text in sources(program):
                for system, name in includes(text):
                    with self.subTest(file=path, include=name):
                        self.assertFalse(any(name.startswith(p + "/") or "/" + p + "/" in name
                                             for p in PROGRAMS if p != program))
                        if program == "ui":  # the calculator stands on the model alone
                            self.assertFalse(not system and "/" in name)

    def test_the_programs_name_no_stage_of_the_pipeline(self):
        # Reading the request, loading maps, turbines and logs, fitting, the rows and the
        # runs are the pipeline's; the programs prepare a match and run it, and read
        # files only through a file source.
        stages = re.compile(r"\b(readRequest|loadMaps|loadTurbines|loadLog|fitEfficiencyFactor|"
                            r"computeSweep|runSpools|rankBySpool|loadMapFile|loadTurbineFile|"
                            r"readLogFile|parseMapText|parseTurbineMapText|readLogText)\s*\(")
        for program in ["sweep", "match"]:
            for path, text in sources(program):
                with self.subTest(file=path):
                    self.assertEqual(stages.findall(text), [])

    def test_no_include_cycle(self):
        # Files by unit (a header and its source are one), and the units each includes.
        edges = {}
        for folder in ["model", "calc", "sweep", "match", "ui"]:
            for path, text in sources(folder):
                unit = os.path.splitext(path)[0]
                for system, name in includes(text):
                    if system:
                        continue
                    target = os.path.splitext(name)[0]
                    if "/" in name:
                        target = "calc/" + target if name.split("/")[0] in sum(FLOORS, []) else target
                    else:
                        here = os.path.join(os.path.dirname(path), name)
                        model = os.path.join("model", name)
                        target = os.path.splitext(here if os.path.exists(os.path.join(ROOT, here))
                                                  else model)[0]
                    if target != unit:
                        edges.setdefault(unit, set()).add(target)
        seen, done = set(), set()

        def visit(unit, path):
            if unit in done:
                return
            self.assertNotIn(unit, path, " -> ".join(path + [unit]))
            path.append(unit)
            for nxt in sorted(edges.get(unit, ())):
                visit(nxt, path)
            path.pop()
            done.add(unit)

        for unit in sorted(edges):
            visit(unit, [])


if __name__ == "__main__":
    unittest.main()
