#!/usr/bin/env bash
# Builds the suite with ThreadSanitizer in its own folder and runs every test under it (not part of CI).
# Extra arguments go to ctest, e.g. `scripts/tsan.sh -R wizard`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${BUILD_DIR:-build-tsan}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVELTRA_TSAN=ON
cmake --build "$BUILD" -j"$(nproc)"
# A report does not stop the test, but its exit code (66) still fails it.
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$PWD/tests/tsan.supp:halt_on_error=0:second_deadlock_stack=1:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen
# TSan runs code several times slower; QTest's own per-function limit would cut slow flows short.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-900000}
ctest --test-dir "$BUILD" --output-on-failure -j1 --timeout 1200 "$@"
