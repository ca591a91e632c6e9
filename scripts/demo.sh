#!/usr/bin/env bash
# Installs what is missing, builds, and runs the wizard against a simulated hub on a pseudo-terminal.
# The hub answers after two silent ports, has five sensors and two more that join a pairing search.
# Without a display it says so, walks the simulated hub through the main pages by itself and saves a
# picture of each page into a folder whose path it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRA_TESTS=OFF >/dev/null
cmake --build build-demo -j"$(nproc)" --target veltraConfigTool hubsim_program veltra_przejdz_strony

KATALOG=$(mktemp -d)
trap 'kill "$SIM" 2>/dev/null || true; wait "$SIM" 2>/dev/null || true; rm -rf "$KATALOG"' EXIT
exec 3< <(build-demo/tools/hubsim/hubsim \
  --silent-pty "$KATALOG/port0" --silent-pty "$KATALOG/port1" --pty "$KATALOG/hub" \
  --serial 12345 --soft-word 0x03340102 \
  --sensor 4711:0:234:55 --sensor 4712:0:-35:80 --sensor 5001:4:0:0 --sensor 5002:6:1234:2 --sensor 5003:9:0:1 \
  --join 6001:0:215:47:2 --join 6002:0:198:52:3)
SIM=$!
read -r GOTOWY <&3
echo "$GOTOWY"

export VELTRA_NO_SYSTEM_PORTS=1
export VELTRA_PORTS="$KATALOG/port0:$KATALOG/port1:$KATALOG/hub"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  build-demo/src/app/veltraConfigTool
else
  STRONY=$(mktemp -d "${TMPDIR:-/tmp}/veltra-demo.XXXXXX")
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): the wizard walks the simulated hub"
  echo "through its main pages by itself and saves a picture of each page in $STRONY"
  QT_QPA_PLATFORM=offscreen build-demo/tools/strony/veltra_przejdz_strony "$STRONY"
  echo "Pictures of the pages: $STRONY"
fi
