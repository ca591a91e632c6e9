#!/usr/bin/env bash
# Installs what is missing, builds a release with Debian's hardening flags and makes the two Debian
# packages: veltra-config-tool (the product) and veltra-config-tool-hubsim (the simulator).
# Usage: scripts/package.sh [BUILD_DIR]   (default build-package; the packages land in BUILD_DIR/pakiet)
set -euo pipefail
cd "$(dirname "$0")/.."
ZRODLA=$PWD
BUILD=${1:-build-package}
scripts/deps.sh
# Stack protector, _FORTIFY_SOURCE, full RELRO and BIND_NOW, as Debian builds its own packages.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flagi() { dpkg-buildflags --get "$1"; }
cmake -S "$ZRODLA" -B "$BUILD" -DCMAKE_BUILD_TYPE=None -DVELTRA_TESTS=OFF -DVELTRA_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$(flagi CXXFLAGS) $(flagi CPPFLAGS)" -DCMAKE_C_FLAGS="$(flagi CFLAGS) $(flagi CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flagi LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flagi LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$BUILD.cmake.log" 2>&1 || { cat "$BUILD.cmake.log"; exit 1; }
cmake --build "$BUILD" -j"$(nproc)" --target veltraConfigTool veltra-cli hubsim_program ikony man
rm -rf "$BUILD/pakiet"
(cd "$BUILD" && cpack -G DEB --config CPackConfig.cmake >cpack.log 2>&1) || { cat "$BUILD/cpack.log"; exit 1; }
ls "$BUILD"/pakiet/*.deb
