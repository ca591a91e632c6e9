#!/usr/bin/env bash
# Installs what is missing, builds, and runs the wizard against a simulated hub on a pseudo-terminal.
# The hub answers after two silent ports, has five sensors and two more that join a pairing search.
# Without a display the wizard runs on a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRA_TESTS=OFF >/dev/null
cmake --build build-demo -j"$(nproc)" --target veltraConfigTool hubsim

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
  xvfb-run -a -s "-screen 0 1280x800x24" build-demo/src/app/veltraConfigTool
fi
