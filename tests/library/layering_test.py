#!/usr/bin/env python3
"""The code's layout holds as CMakeLists.txt states it, once: each room of the library is
a static library that links the rooms it may use, and includes only what it links (the
rooms it uses, and theirs); the model includes nothing of the library or a window; no
program includes another's code; every include names its room; no two files include
each other, even by way of others; the programs name no stage of the pipeline."""
import os
import re
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAMS = ["ui", "sweep", "match"]
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)
ROOM = re.compile(r"^brenvik_room\((\w+)(.*?)\)\s*$", re.M | re.S)


def rooms_in_cmake():
    """Each room the build declares, and the rooms it uses."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    rooms = {}
    for name, body in ROOM.findall(text):
        words = body.split()
        uses = []
        if "USES" in words:
            for word in words[words.index("USES") + 1:]:
                if word in ("SOURCES", "PACKAGES"):
                    break
                uses.append(word)
        rooms[name] = uses
    return rooms


ROOMS = rooms_in_cmake()


def reachable(room):
    """The rooms a room may include: itself and, through what it links, every room below."""
    seen, todo = set(), [room]
    while todo:
        r = todo.pop()
        if r not in seen:
            seen.add(r)
            todo.extend(ROOMS[r])
    return seen


def sources(folder):
    for base, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    yield os.path.relpath(path, ROOT), f.read()


def includes(text):
    return [(kind == "<", name) for kind, name in INCLUDE.findall(text)]


class Layering(unittest.TestCase):
    def test_the_build_states_the_rooms_and_uses_no_room_it_lacks(self):
        self.assertGreater(len(ROOMS), 5)
        on_disk = sorted(d for d in os.listdir(os.path.join(ROOT, "calc"))
                         if os.path.isdir(os.path.join(ROOT, "calc", d)))
        self.assertEqual(sorted(ROOMS), on_disk)
        for room, uses in ROOMS.items():
            for used in uses:
                self.assertIn(used, ROOMS, room)
        loose = [f for f in os.listdir(os.path.join(ROOT, "calc"))
                 if os.path.isfile(os.path.join(ROOT, "calc", f))]
        self.assertEqual(loose, [])

    def test_no_room_uses_itself_by_way_of_others(self):
        for room, uses in ROOMS.items():
            for used in uses:
                with self.subTest(room=room, uses=used):
                    self.assertNotIn(room, reachable(used))

    def test_the_model_stands_on_the_standard_library_alone(self):
        model = set(os.listdir(os.path.join(ROOT, "model")))
        for path, text in sources("model"):
            for system, name in includes(text):
                with self.subTest(file=path, include=name):
                    self.assertTrue(system or (name.startswith("model/") and
                                               name[len("model/"):] in model))
                    self.assertFalse(name.startswith(("FL/", "CLI/", "nlohmann/")))

    def test_every_room_includes_only_what_it_links(self):
        for path, text in sources("calc"):
            room = path.split(os.sep)[1]
            for system, name in includes(text):
                if system:
                    self.assertFalse(name.startswith("FL/"), (path, name))
                    continue
                with self.subTest(file=path, include=name):
                    self.assertIn("/", name)  # every include names its room
                    target = name.split("/")[0]
                    if target != "model":
                        self.assertIn(target, reachable(room))

    def test_no_program_includes_another(self):
        for program in PROGRAMS:
            for path, text in sources(program):
                for system, name in includes(text):
                    with self.subTest(file=path, include=name):
                        self.assertFalse(any(name.startswith(p + "/") or "/" + p + "/" in name
                                             for p in PROGRAMS if p != program))
                        if program == "ui" and not system and "/" in name:
                            # the calculator stands on the model alone
                            self.assertTrue(name.startswith("model/"))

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
                    if name.startswith("model/"):
                        target = os.path.splitext(name)[0]
                    elif "/" in name:
                        target = "calc/" + os.path.splitext(name)[0]
                    else:  # the program's own, beside it
                        target = os.path.splitext(os.path.join(os.path.dirname(path), name))[0]
                    if target != unit:
                        edges.setdefault(unit, set()).add(target)
        done = set()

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
