#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12; does nothing when all is there.
# With --list it prints the packages, one a line, and installs nothing (the test of the scripts' tools).
# Packages given as arguments are installed beside them (scripts/windows.sh gives its own).
set -euo pipefail
PAKIETY=(
  cmake g++ make pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev libgl-dev
  fonts-open-sans fonts-dejavu-core qt6-translations-l10n qt6-l10n-tools
  iproute2 util-linux nftables unzip xvfb xauth tzdata faketime
  weston qt6-wayland
  desktop-file-utils dpkg-dev file devscripts
  poppler-utils groff-base fontconfig
)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${PAKIETY[@]}"
  exit 0
fi
# Another script's own packages, given as arguments, are installed the same way in the same step.
PAKIETY+=("$@")
brakuje=()
for p in "${PAKIETY[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || brakuje+=("$p")
done
if ((${#brakuje[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${brakuje[@]}"
fi
