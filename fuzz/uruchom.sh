#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, seeds them, fuzzes each for a while and merges what grew into
# the committed corpus (files named regression-* are kept as they are).
#   fuzz/uruchom.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
SEKUNDY=${1:-60}
shift || true
if (($#)); then CELE=("$@"); else CELE=(odpowiedz soft czas pamiec odczyt eth koperta odkrywanie wymiana); fi
BUILD=${BUILD_DIR:-build-fuzz-clang}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRA_TESTS=OFF -DVELTRA_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j2 --target fuzz_nasiona "${CELE[@]/#/fuzz_}" >/dev/null

PRACA=$(mktemp -d)
trap 'rm -rf "$PRACA"' EXIT
"$BUILD/fuzz/fuzz_nasiona" "$PRACA/nasiona"
# Dates are decoded as local time: fuzz where it skips and repeats an hour.
export TZ=Europe/Warsaw

for cel in "${CELE[@]}"; do
  program="$BUILD/fuzz/fuzz_$cel"
  korpus="fuzz/corpus/$cel"
  mkdir -p "$PRACA/$cel" "$PRACA/scalony-$cel" "$korpus"
  if ! "$program" -max_len=1100 -max_total_time="$SEKUNDY" -print_final_stats=1 -artifact_prefix="$PRACA/" \
      "$PRACA/$cel" "$korpus" "$PRACA/nasiona/$cel" 2>"$PRACA/$cel.log"; then
    tail -40 "$PRACA/$cel.log"
    mkdir -p "$BUILD/znalezione" && cp "$PRACA"/crash-* "$PRACA"/leak-* "$PRACA"/timeout-* "$BUILD/znalezione/" 2>/dev/null || true
    echo "fuzz_$cel found a fault; the input is in $BUILD/znalezione/" >&2
    exit 1
  fi
  wykonane=$(sed -n 's/^stat::number_of_executed_units: *//p' "$PRACA/$cel.log")
  "$program" -merge=1 -max_len=1100 "$PRACA/scalony-$cel" "$korpus" "$PRACA/$cel" 2>>"$PRACA/$cel.log"
  find "$korpus" -type f ! -name 'regression-*' -delete
  cp "$PRACA/scalony-$cel"/* "$korpus"/
  echo "fuzz_$cel: $wykonane execs in ${SEKUNDY}s, corpus $(find "$korpus" -type f | wc -l) files"
done
