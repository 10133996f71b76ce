"""The folder of the packages under test: --packages DIR, else build/packages of the checkout."""

import os

import pytest

CHECKOUT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def pytest_addoption(parser):
    parser.addoption("--packages", default=os.path.join(CHECKOUT, "build/packages"),
                     help="the folder that make package wrote the .deb files into")


@pytest.fixture(scope="session")
def packages(request):
    return request.config.getoption("--packages")
