"""The Debian packages of `make package`, installed as a user installs them: into a scratch root
with dpkg (the machine's own /usr is never touched), used from there, and purged.

usage: python3 -m pytest tests/packages [--packages DIR]  (default: build/packages)
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

import glob
import gzip
import os
import subprocess

import pytest

ROOT_FILES = {
    # package: files it must install, as the hosts and the shell look for them
    "ovhost": ["usr/bin/ovhost", "usr/lib/ovhost/OvFilterColorThreeWay.so", "usr/share/man/man1/ovhost.1.gz",
               "usr/share/bash-completion/completions/ovhost"],
    "frei0r-three-way-color-corrector": ["usr/lib/frei0r-1/ovfx_three_way.so"],
    "three-way-color-corrector-doc": ["usr/share/doc/three-way-color-corrector-doc/guide.md",
                                      "usr/share/doc/three-way-color-corrector-doc/designer.html"],
}
LOOK = ["--set", "Midtones Saturation=150", "--pick", "grey=204,128,77", "--set", "Shadows Hue Angle=20"]


def run(*args, **kwargs):
    result = subprocess.run(list(args), capture_output=True, **kwargs)
    assert result.returncode == 0, "%s: exit %d\n%s" % (" ".join(args), result.returncode,
                                                        (result.stderr or b"").decode(errors="replace"))
    return result


def debs(packages):
    found = sorted(glob.glob(os.path.join(packages, "*.deb")))
    assert found, "no packages in %s: run make package first" % packages
    return found


def dpkg(root, *args):
    # The libraries that the packages depend on are the machine's, outside the scratch root.
    return run("dpkg", "--root=" + root, "--force-not-root", "--log=/dev/null", *args)


def install(root, packages):
    os.makedirs(os.path.join(root, "var/lib/dpkg/info"))
    os.makedirs(os.path.join(root, "var/lib/dpkg/updates"))
    for name in ("status", "available"):
        open(os.path.join(root, "var/lib/dpkg", name), "w").close()
    dpkg(root, "--add-architecture", "i386")
    dpkg(root, "--force-depends", "-i", *debs(packages))


@pytest.fixture(scope="module")
def root(tmp_path_factory, packages):
    folder = str(tmp_path_factory.mktemp("root"))
    install(folder, packages)
    return folder


@pytest.fixture
def home(tmp_path, root):
    """A HOME whose frei0r folder is the scratch root's: hosts search $HOME/.frei0r-1/lib before
    /usr/lib/frei0r-1, so the packaged file is found by name, as from /usr, with no FREI0R_PATH."""
    os.makedirs(str(tmp_path / "home/.frei0r-1"))
    os.symlink(os.path.join(root, "usr/lib/frei0r-1"), str(tmp_path / "home/.frei0r-1/lib"))
    env = {k: v for k, v in os.environ.items() if k != "FREI0R_PATH"}
    env["HOME"] = str(tmp_path / "home")
    return env


@pytest.mark.parametrize("package", sorted(ROOT_FILES))
def test_files_where_they_are_looked_for(root, package):
    """each package puts its files where the programs, the frei0r hosts and the shell look"""
    listed = run("dpkg", "--root=" + root, "-L", package).stdout.decode().splitlines()
    for name in ROOT_FILES[package]:
        assert "/" + name in listed, "%s does not install /%s" % (package, name)
        assert os.path.isfile(os.path.join(root, name)), name


def test_demo_runs_from_the_package(root, tmp_path):
    """the installed ovhost finds the installed module and runs its demo"""
    run(os.path.join(root, "usr/bin/ovhost"), "demo", "--out", str(tmp_path / "demo"))
    assert os.path.getsize(str(tmp_path / "demo/contact-sheet.png")) > 0


def test_ffmpeg_loads_the_filter_without_frei0r_path(root, home, tmp_path):
    """ffmpeg finds the packaged filter by name and gives the installed ovhost's pixels"""
    ovhost = os.path.join(root, "usr/bin/ovhost")
    source, ours, theirs = (str(tmp_path / name) for name in ("chart.png", "ovhost.png", "ffmpeg.png"))
    run("ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=64x16:rate=1", "-frames:v", "1",
        "-pix_fmt", "rgb24", source)
    run(ovhost, "render", source, ours, "--quiet", *LOOK)
    chain = run(ovhost, "look", "--quiet", "--ffmpeg", "64x16", *LOOK).stdout.decode().strip()
    run("ffmpeg", "-loglevel", "error", "-i", source, "-vf", chain + ",format=rgb24", theirs, env=home)

    def pixels(name):
        return run("ffmpeg", "-loglevel", "error", "-i", name, "-f", "rawvideo", "-pix_fmt", "rgb24", "-").stdout

    assert pixels(ours) != pixels(source), "the look changed nothing: the test would not see the filter"
    assert pixels(theirs) == pixels(ours), "ffmpeg's frame differs from ovhost's with " + chain


def test_manual_page_reads(root):
    """man reads ovhost(1) without a warning, and it names every command and option of --help"""
    page = gzip.open(os.path.join(root, "usr/share/man/man1/ovhost.1.gz")).read()
    env = dict(os.environ, MANWIDTH="100", MAN_KEEP_FORMATTING="")
    # From standard input: man may drop root's rights, and the scratch root need not be readable then.
    shown = run("man", "--warnings", "-l", "-", input=page, env=env)
    assert shown.stderr == b"", shown.stderr.decode()
    text = shown.stdout.decode()
    usage = run(os.path.join(root, "usr/bin/ovhost"), "--help").stdout.decode()
    for word in sorted(set(w.strip("[]") for w in usage.split() if w.startswith(("--", "[--")))):
        assert word.rstrip(",") in text, "the manual page lacks " + word


@pytest.mark.parametrize("words, expected", [
    (["ovhost", "lo"], ["look"]),
    (["ovhost", "look", "--g"], ["--gst"]),
    (["ovhost", "render", "--set", "Midtones\\ Sat"], ["Midtones\\ Saturation="]),
    (["ovhost", "render", "--reset", "sh"], ["shadows"]),
])
def test_completion(root, words, expected):
    """the installed bash completion completes commands, options and control names"""
    script = os.path.join(root, "usr/share/bash-completion/completions/ovhost")
    words_text = " ".join("'%s'" % w.replace("'", "'\\''") for w in words)
    shown = run("bash", "-c", "compopt() { :; }; source \"$0\"; COMP_WORDS=(%s); COMP_CWORD=%d; _ovhost; "
                "printf '%%s\\n' \"${COMPREPLY[@]}\"" % (words_text, len(words) - 1), script)
    assert shown.stdout.decode().splitlines() == expected


def test_purge_leaves_nothing(tmp_path, packages):
    """installed and purged, the packages leave nothing but dpkg's own records"""
    root = str(tmp_path / "root")
    install(root, packages)
    names = [run("dpkg-deb", "-f", deb, "Package").stdout.decode().strip() for deb in debs(packages)]
    dpkg(root, "-P", *names)
    left = []
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative.startswith("var/lib/dpkg") or relative in (".", "var", "var/lib"):
            continue
        left += [os.path.join(relative, name) for name in dirs + files]
    assert left == [], "left behind: %s" % left
