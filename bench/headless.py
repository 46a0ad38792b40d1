"""Loads the tool module without the desktop host, for benchmarks and for tests of the kinetic
methods, which use nothing of the window.

The tool imports the host's scripting module `Corvane` when it loads. Here a minimal module of
that name offers only what loading needs: the application object with the tool folder, and plain
form classes as bases. The methods are then called on the class with a small stand-in for the
window (`Window`), which holds the one window attribute they read, `current_method`.
"""

import os
import sys
import types
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]


def tool_folder():
    build = Path(os.environ.get("KINVERA_BUILD_DIR", REPO / "build"))
    return build / "Kinvera"


class _App:
    def __init__(self, folder):
        self._folder = str(folder)

    def get_current_toolbox_path(self, name):
        return self._folder

    def directory_exists(self, path):
        return True


class Window:
    """What the kinetic methods read of the main window."""

    def __init__(self, current_method="OFW"):
        self.current_method = current_method


def load(folder=None):
    """The Kinvera module from `folder` (default: the build's tool folder). Figures go into its
    "image" folder."""
    if "Kinvera" in sys.modules:
        return sys.modules["Kinvera"]
    folder = Path(folder or tool_folder()).resolve()
    host = types.ModuleType("Corvane")
    host.app = _App(folder)
    host.frmCvForm = type("frmCvForm", (), {})
    host.Form = type("Form", (), {})
    host.ShowMessage = print
    host.__all__ = ["app", "frmCvForm", "Form", "ShowMessage"]
    sys.modules.setdefault("Corvane", host)
    sys.path.insert(0, str(folder))
    import Kinvera  # noqa: E402  (needs the host module first)

    return Kinvera
