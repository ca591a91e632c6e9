#!/usr/bin/env bash
# Renders every wizard page offscreen to <folder>/<PAGE>.png for reviewing the look; in Polish, or with
# "--jezyk en" in English.
set -euo pipefail
cd "$(dirname "$0")/.."
jezyk=()
folder=
while [ $# -gt 0 ]; do
  case "$1" in
    --jezyk)
      [ $# -ge 2 ] || { echo "usage: $0 [--jezyk pl|en] <folder>" >&2; exit 2; }
      jezyk=(--jezyk "$2")
      shift 2
      ;;
    *)
      [ -z "$folder" ] || { echo "usage: $0 [--jezyk pl|en] <folder>" >&2; exit 2; }
      folder=$1
      shift
      ;;
  esac
done
if [ -z "$folder" ]; then
  echo "usage: $0 [--jezyk pl|en] <folder>" >&2
  exit 2
fi
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target veltra_render_strony >/dev/null
QT_QPA_PLATFORM=offscreen "$BUILD/tools/strony/veltra_render_strony" "$folder" "${jezyk[@]}"
