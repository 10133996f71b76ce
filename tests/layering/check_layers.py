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
    # The test host reaches the module only through its exported main.
    "host": {"pixels", "protocol"},
    # ovhost does its own pixel work with the conversion service.
    "host/ovhost": {"pixels", "protocol", "conversion", "host"},
    "frei0r": {"pixels", "protocol", "conversion", "renderer", "params", "resources"},
    # The look designer hosts the parameters in its own program, as the module's main does, and
    # shares the ovhost files that hold no module session: an entry with a sub-folder or a file
    # (without its suffix) allows just that part of a folder.
    "designer": {"pixels", "protocol", "conversion", "renderer", "params", "host/ovhost/controls",
                 "host/ovhost/engine/look_lut", "host/ovhost/engine/lut_grid", "host/ovhost/media/frame",
                 "host/ovhost/media/lut_writer", "host/ovhost/reports", "host/ovhost/ovhost_error"},
}
PROJECT_FOLDERS = {"pixels", "protocol", "conversion", "renderer", "params", "resources", "entry", "host",
                   "frei0r", "designer", "tests", "fuzz", "bench"}
SOURCE_SUFFIXES = {".h", ".cpp", ".rc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(relative):
    """The most specific ALLOWED key that holds the file, or None for tests and tools."""
    parts = relative.parts
    if len(parts) > 2 and "/".join(parts[:2]) in ALLOWED:
        return "/".join(parts[:2])
    return parts[0] if parts[0] in ALLOWED else None


def target_of(included):
    """The layer that an included path belongs to, or None when it is not the project's."""
    parts = pathlib.PurePosixPath(included).parts
    if not parts or parts[0] not in PROJECT_FOLDERS:
        return None
    if len(parts) > 2 and "/".join(parts[:2]) in ALLOWED:
        return "/".join(parts[:2])
    return parts[0]


def reaches(included, part):
    """Whether an included path lies in `part`: a folder, or a file named without its suffix."""
    path = pathlib.PurePosixPath(included)
    return included.startswith(part + "/") or str(path.with_suffix("")) == part


def allowed(layer, target, included=""):
    if target is None or target == layer:
        return True
    if any("/" in part and reaches(included, part) for part in ALLOWED[layer]):
        return True
    # A sub-folder may use the folder that holds it, and that folder's own permissions.
    if "/" in layer and target in ALLOWED[layer] | {layer.split("/")[0]}:
        return True
    return target in ALLOWED[layer]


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
            if match and not allowed(layer, target_of(match.group(1)), match.group(1)):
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
    ("renderer/a.cpp", "host/b.h", True),
    ("renderer/a.cpp", "conversion/b.h", False),
    ("params/a.cpp", "host/b.h", True),
    ("params/a.cpp", "entry/b.h", True),
    ("params/a.cpp", "renderer/b.h", False),
    ("host/a.cpp", "renderer/b.h", True),
    ("host/a.cpp", "params/b.h", True),
    ("host/a.cpp", "entry/b.h", True),
    ("host/a.cpp", "conversion/b.h", True),
    ("host/a.cpp", "protocol/b.h", False),
    ("host/ovhost/a.cpp", "renderer/b.h", True),
    ("host/ovhost/a.cpp", "conversion/b.h", False),
    ("host/ovhost/media/a.cpp", "params/b.h", True),
    ("host/ovhost/media/a.cpp", "host/b.h", False),
    ("frei0r/a.cpp", "entry/b.h", True),
    ("frei0r/a.cpp", "host/b.h", True),
    ("frei0r/a.cpp", "params/b.h", False),
    ("designer/a.cpp", "params/b.h", False),
    ("designer/a.cpp", "host/ovhost/controls/b.h", False),
    ("designer/a.cpp", "host/ovhost/engine/lut_grid.h", False),
    ("designer/a.cpp", "host/ovhost/engine/module_session.h", True),
    ("designer/a.cpp", "host/ovhost/engine/lut_grid_extra.h", True),
    ("designer/a.cpp", "host/ovhost/look_actions.h", True),
    ("designer/a.cpp", "host/test_host.h", True),
    ("designer/a.cpp", "entry/b.h", True),
    ("params/a.cpp", "designer/b.h", True),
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
