#!/usr/bin/env python3
"""The board's includes run one way: board/model holds rules only (it includes nothing but itself and
engine/core, so it reads no store and knows no scene), and no two board files include each other, directly or
through others, counting a header and its source as one file."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(root):
    """Each board file without its extension, with the board units its header and source include."""
    graph = {}
    for path in sorted((root / "board").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = path.relative_to(root).with_suffix("").as_posix()
        needs = graph.setdefault(unit, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included.startswith("board/"):
                other = pathlib.PurePosixPath(included).with_suffix("").as_posix()
                if other != unit:
                    needs.add(other)
    return graph


def model_faults(root):
    faults = []
    for path in sorted((root / "board" / "model").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if not included.startswith(("board/model/", "engine/core/")):
                faults.append(f"{path.relative_to(root)} includes {included}: board/model holds rules only")
    return faults


def loop_in(graph):
    """One include loop as a list of units, or None."""
    state = {}
    trail = []

    def visit(unit):
        state[unit] = "open"
        trail.append(unit)
        for other in sorted(graph.get(unit, ())):
            if state.get(other) == "open":
                return trail[trail.index(other):] + [other]
            if other not in state:
                found = visit(other)
                if found:
                    return found
        trail.pop()
        state[unit] = "done"
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = model_faults(root)
    loop = loop_in(units(root))
    if loop:
        faults.append("include loop: " + " -> ".join(loop))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
