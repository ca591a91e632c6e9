#!/usr/bin/env bash
# Installs what is missing, builds a release and makes the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DVELTRA_TESTS=OFF
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB --config CPackConfig.cmake)
ls build-package/pakiet/*.deb
