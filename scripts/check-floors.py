#!/usr/bin/env python3
"""Checks that every file under engine/ includes only its own folder and the
folders on lower floors, and nothing of the game (source/) or of any other
part of the project. Prints each offending include and exits 1; exits 0 when
there is none. docs/architecture.md ("Shape") describes the floors.

Usage: scripts/check-floors.py [project root]
"""
import os
import re
import sys

# Lowest first. A folder may include its own files and the folders of lower
# floors, never a folder on its own floor or above. "." is the engine's root
# files (the top-level classes: Std, Math, StringTools, EReg, IntIterator).
FLOORS = [
    ["core"],                               # values, reflection, traces
    [".", "haxe", "sys", "audio", "host"],  # top-level classes, JSON, files, mixer, hook bus and file dialogs
    ["lime", "hscript"],                    # application, futures, audio buffers; expression interpreter
    ["openfl"],                             # display list, bitmaps, shaders, assets, file references
    ["render"],                             # draw lists, GL renderer
    ["platform"],                           # the window, the loop host
    ["flixel"],                             # sprites, cameras, sounds, input, the game object
    ["video"],                              # the video decoder and its player sprite
]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    engine = os.path.join(root, "engine")
    game = os.path.join(root, "source")
    floor_of = {folder: n for n, names in enumerate(FLOORS) for folder in names}

    def folder(path):  # the floor-table folder of a path inside engine/
        parts = os.path.relpath(path, engine).split(os.sep)
        return parts[0] if len(parts) > 1 else "."

    def describe(name):
        return f"'{name}' (floor {floor_of[name]})" if name in floor_of else f"'{name}' (no floor)"

    def resolve(base, quoted, name):
        # As the compiler looks: the including file's folder (quoted only),
        # then the engine's and the game's include folders.
        places = ([base] if quoted else []) + [engine, game]
        for place in places:
            p = os.path.normpath(os.path.join(place, name))
            if os.path.isfile(p):
                return p
        return None

    faults = []
    for d, dirs, files in os.walk(engine):
        dirs.sort()
        for f in sorted(files):
            if not f.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(d, f)
            rel = os.path.relpath(path, root)
            own = folder(path)
            if own not in floor_of:
                faults.append(f"{rel}: folder '{own}' has no floor in scripts/check-floors.py")
                continue
            with open(path, encoding="utf-8", errors="replace") as text:
                for line_no, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(d, m.group(1) == '"', m.group(2))
                    if target is None:
                        continue  # a system or package header
                    where = f"{rel}:{line_no}: includes \"{m.group(2)}\""
                    if os.path.commonpath([target, engine]) != engine:
                        faults.append(f"{where}, {os.path.relpath(target, root)} is outside the engine")
                        continue
                    other = folder(target)
                    if other == own:
                        continue
                    if other not in floor_of or floor_of[other] >= floor_of[own]:
                        faults.append(f"{where}: {describe(own)} may not include {describe(other)}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against the engine's floors (lowest first: "
              + " < ".join("/".join(names) for names in FLOORS) + ")")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
