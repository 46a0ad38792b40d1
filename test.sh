#!/usr/bin/env bash
# Builds everything and runs all tests without a display.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh "${1:-default}"
build_dir=build
[[ "${1:-default}" == "default" ]] || build_dir="build-$1"
export QT_QPA_PLATFORM=offscreen KINVERA_BUILD_DIR="$PWD/$build_dir"  # tests/py/conftest.py sizes the screen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
/usr/bin/python3 -m pytest -q tests/py -p no:cacheprovider || status=$?
# pytest exits 5 when it collects nothing; an empty suite is a failure here too.
exit "${status:-0}"
