#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs every one; each prints its figures beside a
# floor measured in the same run.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BENCH_BUILD_DIR:-build-bench}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELTRA_TESTS=OFF "${launcher[@]}" >/dev/null || exit 1
mapfile -t cele < <(cmake --build "$BUILD" --target help | grep -o 'bench_[A-Za-z0-9_]*' | grep -v '_autogen$' | sort -u)
# One target at a time, so that a benchmark that does not build leaves the others to run.
gotowe=()
wynik=0
for cel in "${cele[@]}"; do
  if cmake --build "$BUILD" -j"${BENCH_JOBS:-2}" --target "$cel" >"$BUILD/$cel.log" 2>&1; then
    gotowe+=("$cel")
  else
    echo "$cel did not build: see $BUILD/$cel.log"
    wynik=1
  fi
done
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')  cores: $(nproc)  cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
for cel in "${gotowe[@]}"; do
  echo
  echo "== $cel"
  QT_QPA_PLATFORM=offscreen VELTRA_NO_SYSTEM_PORTS=1 "$BUILD/bench/$cel"
  kod=$?
  if [ $kod -eq 77 ]; then
    echo "(skipped)"
  elif [ $kod -ne 0 ]; then
    echo "FAILED with status $kod"
    wynik=1
  fi
done
exit $wynik
