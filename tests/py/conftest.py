"""Makes the built modules importable: build/host (the host) and build/Kinvera (the tool).

KINVERA_BUILD_DIR names another build folder. Windows are drawn off the screen.
"""

import os
import sys
from pathlib import Path

# Off the screen, on a virtual screen of 1920 x 1080 (the plain offscreen screen is 800 x 600).
if os.environ.get("QT_QPA_PLATFORM", "offscreen") == "offscreen":
    screen = Path(__file__).with_name("screen-1920x1080.json")
    os.environ["QT_QPA_PLATFORM"] = f"offscreen:configfile={screen}"
BUILD_DIR = Path(os.environ.get("KINVERA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
for sub in ("host", "Kinvera"):
    if str(BUILD_DIR / sub) not in sys.path:
        sys.path.insert(0, str(BUILD_DIR / sub))

import pytest

TOOL_DIR = BUILD_DIR / "Kinvera"
SAMPLES = TOOL_DIR / "file" / "Standard"

try:  # the tool asks the host for its folder as soon as it is imported
    from Corvane import _host

    _host.set_toolbox_path(str(TOOL_DIR))
except ImportError:  # the host is not built: only the tests that need no host can run
    pass


@pytest.fixture
def host_test_mode():
    """The host in test mode, with every window closed after the test."""
    from Corvane import _testing

    _testing.enable()
    _testing.reset()
    yield
    for w in _testing.windows():
        _testing.close(w)
    _testing.process_events()


@pytest.fixture
def tool():
    """The tool loaded in the real host, its main window open, the host in test mode (messages
    are recorded, dialogs answered by the test). Every window opened meanwhile is closed after."""
    from Corvane import _host, _testing

    _testing.enable(True)
    _testing.reset()
    _host.set_toolbox_path(str(TOOL_DIR))
    import Kinvera

    before = {id(w) for w in _testing.windows()}
    Kinvera.run_app()
    _testing.process_events()
    opened = [w for w in _testing.windows() if id(w) not in before]
    window = next(w for w in opened if type(w).__name__ == "Kinvera")
    yield window
    for w in _testing.windows():
        if id(w) not in before:
            _testing.close(w)
    _testing.process_events()


HOST_PRELUDE = """
import os, sys
sys.path.insert(0, {host!r})
import Corvane
from Corvane import *
T = Corvane._testing
T.enable()
"""

# Words of the binding library and of the interpreter that no answer of the host may hold.
FOREIGN_WORDS = ("pybind11", "PYBIND11", "Unable to cast", "incompatible function arguments",
                 "C++ type", "is not iterable", "ambiguous", "stoi", "too large to convert",
                 "cannot convert float", "runtime error:", "AddressSanitizer")


def run_host(body, timeout=60, memory=None):
    """Runs `body` in a process of its own, with the host imported as a script imports it (`T`
    is its test part), and returns the finished process. `memory` limits the address space in
    bytes, where no AddressSanitizer (which reserves terabytes of it) is loaded."""
    import resource
    import subprocess

    def limit():
        if memory and "asan" not in os.environ.get("LD_PRELOAD", ""):
            resource.setrlimit(resource.RLIMIT_AS, (memory, memory))

    script = HOST_PRELUDE.format(host=str(BUILD_DIR / "host")) + body
    return subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          timeout=timeout, preexec_fn=limit)


@pytest.fixture
def samples():
    """The three sample test files of the standard format, at 5, 10 and 20 K/min."""
    paths = sorted(SAMPLES.glob("Caoh2-*"))
    assert len(paths) == 3, f"the build wrote no samples into {SAMPLES}"
    return [str(p) for p in paths]
