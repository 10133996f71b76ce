"""The options and fixtures of ovhost's end-to-end tests: the built program (--ovhost), the
folder that each run makes its own folder in (--work), and the group of cases that one run
holds (--group, matched against each case's @group mark). A run that selects no case ends
with pytest's exit code 5, which fails it like any other."""

import os
import shutil
import tempfile

import pytest

import end_to_end as e2e


def pytest_addoption(parser):
    parser.addoption("--ovhost", required=True, help="the ovhost program under test")
    parser.addoption("--work", required=True, help="the folder that holds the runs' own folders")
    parser.addoption("--group", required=True, help="the group of cases to run")


def pytest_configure(config):
    config.addinivalue_line("markers", "group(name): the group of end-to-end cases that the case belongs to")


def pytest_collection_modifyitems(config, items):
    wanted = config.getoption("--group")
    selected, deselected = [], []
    for item in items:
        mark = item.get_closest_marker("group")
        (selected if mark is not None and mark.args[0] == wanted else deselected).append(item)
    if deselected:
        config.hook.pytest_deselected(items=deselected)
        items[:] = selected


@pytest.fixture(scope="session")
def ovhost_program(request):
    return os.path.abspath(request.config.getoption("--ovhost"))


@pytest.fixture(scope="session", autouse=True)
def work(request, ovhost_program):
    """A folder of this run's own: two runs of the same group (two ctest runs in one build
    tree) must not remove each other's files. It is kept when a case failed."""
    base = os.path.abspath(request.config.getoption("--work"))
    os.makedirs(base, exist_ok=True)
    folder = tempfile.mkdtemp(prefix=request.config.getoption("--group") + "-", dir=base)
    e2e.OVHOST, e2e.WORK = ovhost_program, folder
    request.config.ovhost_work = folder
    yield folder
    if not request.session.testsfailed:
        shutil.rmtree(folder, ignore_errors=True)


def pytest_terminal_summary(terminalreporter, exitstatus, config):
    folder = getattr(config, "ovhost_work", None)
    if folder and os.path.isdir(folder):
        terminalreporter.write_line("files of the failed run: " + folder)


@pytest.fixture(scope="session")
def good_inputs(work):
    """WORK/good.png and WORK/good.y4m, which the runs that must fail start from."""
    return e2e.good_inputs()
