#!/usr/bin/env bash
# Builds the tool and opens it in the host. Without a display (or with --demo) it drives the real
# window offscreen through a whole analysis instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh default
if [[ "${1:-}" == "--demo" || -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  [[ "${1:-}" == "--demo" ]] && shift
  exec env QT_QPA_PLATFORM=offscreen /usr/bin/python3 scripts/demo.py "$@"
fi
exec build/host/corvane --toolbox build/Kinvera "$@"
