#!/usr/bin/env bash
# Renders every wizard page offscreen to <folder>/<PAGE>.png for reviewing the look.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: $0 <folder>" >&2
  exit 2
fi
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target veltra_render_strony >/dev/null
QT_QPA_PLATFORM=offscreen "$BUILD/src/wizard/veltra_render_strony" "$1"
