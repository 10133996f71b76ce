#!/usr/bin/env python3
"""Holds the layering: reads every #include of the project's sources and fails on one that
reaches a folder its own folder may not use.

  check_layers.py ROOT          check the tree at ROOT; one line per forbidden include
  check_layers.py --self-test   plant each kind of forbidden include in a scratch tree and
                                check that it is caught, and that allowed ones are not
"""
import pathlib
import re
import sys
import tempfile

# The folders of the product, lowest layer first, and what each may include besides itself.
# A folder not listed (tests/, fuzz/, bench/) may use everything.
ALLOWED = {
    "pixels": set(),
    "protocol": {"pixels"},
    "conversion": {"pixels"},
    "renderer": {"pixels", "protocol", "conversion"},
    "params": {"pixels", "protocol", "conversion", "renderer"},
    "resources": set(),
    "entry": {"pixels", "protocol", "conversion", "renderer", "params", "resources"},
    # The host kit reaches the module only through its exported main.
    "hostkit": {"pixels", "protocol"},
    # What the front ends share: no module session, no process or exit-code policy.
    "looks": {"pixels", "protocol", "conversion"},
    "pictures": {"pixels", "protocol", "conversion", "looks"},
    # The look that matches one picture to another, rendered through a callback of the front end.
    "matching": {"pixels", "protocol", "conversion", "looks"},
    # The scopes of a frame, counted from its pixels and drawn on the pictures' canvas.
    "scopes": {"pixels", "protocol", "conversion", "looks", "pictures"},
    # Y4M clips read from a byte source that each front end gives: no file or exit-code policy.
    "y4m": {"pixels", "protocol", "conversion", "looks"},
    # The applications: ovhost hosts the module through main, the designer hosts the parameters
    # in its own program, as the module's main does; the frei0r filter is on the render path.
    "ovhost": {"pixels", "protocol", "conversion", "hostkit", "looks", "matching", "pictures", "scopes", "y4m"},
    "designer": {"pixels", "protocol", "conversion", "renderer", "params", "looks", "matching", "pictures",
                 "scopes", "y4m"},
    "frei0r": {"pixels", "protocol", "conversion", "renderer", "params", "resources"},
}
PROJECT_FOLDERS = {"pixels", "protocol", "conversion", "renderer", "params", "resources", "entry", "hostkit",
                   "looks", "matching", "pictures", "scopes", "y4m", "ovhost", "designer", "frei0r", "tests", "fuzz", "bench"}
SOURCE_SUFFIXES = {".h", ".cpp", ".rc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(relative):
    """The folder that holds the file, or None for tests and tools."""
    return relative.parts[0] if relative.parts[0] in ALLOWED else None


def target_of(included):
    """The folder that an included path belongs to, or None when it is not the project's."""
    parts = pathlib.PurePosixPath(included).parts
    return parts[0] if parts and parts[0] in PROJECT_FOLDERS else None


def allowed(layer, target):
    return target is None or target == layer or target in ALLOWED[layer]


def violations(root):
    root = pathlib.Path(root)
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root)
        if relative.parts[0] == "build" or relative.parts[0].startswith("."):
            continue
        layer = layer_of(relative)
        if layer is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and not allowed(layer, target_of(match.group(1))):
                found.append(f'{relative}:{number}: {layer}/ may not include "{match.group(1)}"')
    return found


# (file, include, caught): one row per rule of the layering, and the allowed neighbours.
SELF_TEST_CASES = [
    ("pixels/a.h", "renderer/b.h", True),
    ("pixels/a.h", "protocol/b.h", True),
    ("protocol/a.h", "entry/b.h", True),
    ("protocol/a.h", "renderer/b.h", True),
    ("protocol/a.h", "pixels/b.h", False),
    ("conversion/a.cpp", "renderer/b.h", True),
    ("conversion/a.cpp", "protocol/b.h", True),
    ("conversion/a.cpp", "pixels/b.h", False),
    ("renderer/a.cpp", "params/b.h", True),
    ("renderer/a.cpp", "entry/b.h", True),
    ("renderer/a.cpp", "hostkit/b.h", True),
    ("renderer/a.cpp", "conversion/b.h", False),
    ("params/a.cpp", "hostkit/b.h", True),
    ("params/a.cpp", "entry/b.h", True),
    ("params/a.cpp", "looks/b.h", True),
    ("params/a.cpp", "renderer/b.h", False),
    ("hostkit/a.cpp", "renderer/b.h", True),
    ("hostkit/a.cpp", "params/b.h", True),
    ("hostkit/a.cpp", "entry/b.h", True),
    ("hostkit/a.cpp", "conversion/b.h", True),
    ("hostkit/a.cpp", "looks/b.h", True),
    ("hostkit/a.cpp", "protocol/b.h", False),
    ("looks/a.cpp", "hostkit/b.h", True),
    ("looks/a.cpp", "renderer/b.h", True),
    ("looks/a.cpp", "ovhost/b.h", True),
    ("looks/a.cpp", "pictures/b.h", True),
    ("looks/a.cpp", "conversion/b.h", False),
    ("pictures/a.cpp", "ovhost/b.h", True),
    ("pictures/a.cpp", "designer/b.h", True),
    ("pictures/a.cpp", "looks/b.h", False),
    ("matching/a.cpp", "renderer/b.h", True),
    ("matching/a.cpp", "hostkit/b.h", True),
    ("matching/a.cpp", "pictures/b.h", True),
    ("matching/a.cpp", "looks/b.h", False),
    ("looks/a.cpp", "matching/b.h", True),
    ("ovhost/a.cpp", "matching/b.h", False),
    ("designer/a.cpp", "matching/b.h", False),
    ("y4m/a.cpp", "ovhost/b.h", True),
    ("y4m/a.cpp", "hostkit/b.h", True),
    ("y4m/a.cpp", "renderer/b.h", True),
    ("y4m/a.cpp", "looks/b.h", False),
    ("ovhost/media/a.cpp", "y4m/b.h", False),
    ("designer/a.cpp", "y4m/b.h", False),
    ("ovhost/a.cpp", "renderer/b.h", True),
    ("ovhost/media/a.cpp", "params/b.h", True),
    ("ovhost/a.cpp", "designer/b.h", True),
    ("ovhost/a.cpp", "hostkit/b.h", False),
    ("ovhost/media/a.cpp", "looks/b.h", False),
    ("designer/a.cpp", "ovhost/b.h", True),
    ("designer/a.cpp", "hostkit/b.h", True),
    ("designer/a.cpp", "entry/b.h", True),
    ("designer/a.cpp", "params/b.h", False),
    ("designer/a.cpp", "pictures/b.h", False),
    ("frei0r/a.cpp", "entry/b.h", True),
    ("frei0r/a.cpp", "hostkit/b.h", True),
    ("frei0r/a.cpp", "ovhost/b.h", True),
    ("frei0r/a.cpp", "params/b.h", False),
    ("tests/a.cpp", "entry/b.h", False),
]


def self_test():
    failures = []
    for file, include, caught in SELF_TEST_CASES:
        with tempfile.TemporaryDirectory() as scratch:
            path = pathlib.Path(scratch, file)
            path.parent.mkdir(parents=True)
            path.write_text(f'#include <cstdint>\n#include "{include}"\n')
            if bool(violations(scratch)) != caught:
                failures.append(f'{file} including "{include}": expected {"a" if caught else "no"} violation')
    for failure in failures:
        print(failure)
    print(f"{len(SELF_TEST_CASES) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = violations(argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
