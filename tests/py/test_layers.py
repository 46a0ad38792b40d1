"""The source folders include one another in one direction only, and the numeric core knows no
interpreter."""

import pathlib
import re

SRC = pathlib.Path(__file__).resolve().parents[2] / "src"

# Lower rank first; a folder includes its own files and folders of a lower rank.
RANK = {
    "numerics": 0,
    "interop": 1,
    "window": 2,
    "data": 3,
    "chart": 4,
    "kinetics": 4,
    "views": 5,
    "reports": 5,
    "commands": 6,
    "startup": 7,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


def sources(folder):
    return sorted(p for p in (SRC / folder).rglob("*") if p.suffix in {".cpp", ".hpp", ".h"})


def test_includes_point_down_the_layers():
    wrong = []
    for folder, rank in RANK.items():
        for path in sources(folder):
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if target != folder and RANK.get(target, 99) >= rank:
                    wrong.append(f"{path.relative_to(SRC)} includes {target}/")
    assert not wrong, "\n".join(wrong)


def test_smoothing_module_and_numerics_stand_alone():
    for path in sources("numerics"):
        text = path.read_text(encoding="utf-8")
        assert "pybind11" not in text and "Python.h" not in text, path
    for path in sources("smoothing"):
        targets = set(INCLUDE.findall(path.read_text(encoding="utf-8")))
        assert targets <= {"numerics"}, (path, targets)
