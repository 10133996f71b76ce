#!/usr/bin/env python3
"""Writes the look designer as one self-contained page: the page's markup with its style, its
scripts and the worker's source (the WebAssembly program, embedded as base64 by its build, and
the worker script) inlined, so that it opens from the file system with no server and no network.

  assemble_page.py ENGINE_JS OUTPUT_HTML
"""
import pathlib
import sys

PAGE = pathlib.Path(__file__).resolve().parent / "page"
# The page's scripts in the order they depend on each other; designer.js starts the page.
PAGE_SCRIPTS = ["engine_client.js", "wheels.js", "histogram.js", "split_view.js", "deep_png.js", "picture.js",
                "scrubbed_clip.js", "footage.js", "y4m_footage.js", "controls.js", "history.js", "scopes.js", "designer.js"]
# The worker's scripts after the program: engine_worker.js's table of requests first.
WORKER_SCRIPTS = ["engine_worker.js", "scopes_worker.js"]
PAGE_STYLES = ["style.css", "scopes.css"]


def inline_safe(text):
    """Text that cannot end the <script> or <style> element it is placed in."""
    return text.replace("</script", "<\\/script").replace("</style", "<\\/style")


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    engine = pathlib.Path(argv[1]).read_text()
    output = pathlib.Path(argv[2])
    page = (PAGE / "designer.html").read_text()
    worker = "\n".join([engine] + [(PAGE / name).read_text() for name in WORKER_SCRIPTS])
    script = "\n".join((PAGE / name).read_text() for name in PAGE_SCRIPTS)
    for marker, text in (("/*@STYLE@*/", "\n".join((PAGE / name).read_text() for name in PAGE_STYLES)), ("/*@WORKER@*/", worker),
                         ("/*@SCRIPT@*/", script)):
        if page.count(marker) != 1:
            print(f"assemble_page.py: {marker} must appear once in designer.html", file=sys.stderr)
            return 1
        page = page.replace(marker, inline_safe(text))
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
