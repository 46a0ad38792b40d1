#!/usr/bin/env bash
# Builds everything and runs all tests without a display.
#   ./test.sh             the optimised build in build/
#   ./test.sh sanitize    with AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
capture=()
scripts/deps.sh
scripts/build.sh "$preset"
build_dir=build
[[ "$preset" == "default" ]] || build_dir="build-$preset"
export QT_QPA_PLATFORM=offscreen KINVERA_BUILD_DIR="$PWD/$build_dir"  # tests/py/conftest.py sizes the screen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
if [[ "$preset" == "sanitize" ]]; then
  # The interpreter itself is not instrumented: the runtimes are loaded first, and its own
  # allocations at exit are not reported as leaks.
  export LD_PRELOAD="$(gcc -print-file-name=libasan.so):$(gcc -print-file-name=libubsan.so)"
  export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  # A sanitizer's report goes to the process's own standard error, which pytest would otherwise
  # capture and lose with the process; Qt's notices of the off-screen platform are left out.
  capture=(--capture=sys)
fi
/usr/bin/python3 -m pytest -q tests/py -p no:cacheprovider "${capture[@]}" \
  2> >(grep -v --line-buffered "This plugin does not support" >&2) || status=$?
# pytest exits 5 when it collects nothing; an empty suite is a failure here too.
exit "${status:-0}"
