"""Makes the built modules importable: build/host (the host) and build/Kinvera (the tool).

KINVERA_BUILD_DIR names another build folder. Windows are drawn off the screen.
"""

import os
import sys
from pathlib import Path

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
BUILD_DIR = Path(os.environ.get("KINVERA_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
for sub in ("host", "Kinvera"):
    if str(BUILD_DIR / sub) not in sys.path:
        sys.path.insert(0, str(BUILD_DIR / sub))
