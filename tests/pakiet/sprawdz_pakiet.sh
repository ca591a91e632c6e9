#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and checks that what it installs works.
set -euo pipefail
BUILD=$1
cd "$BUILD"
rm -rf pakiet
cpack -G DEB --config CPackConfig.cmake >cpack.log 2>&1 || { cat cpack.log; exit 1; }
DEB=$(ls pakiet/*.deb)
KORZEN=$(mktemp -d)
trap 'rm -rf "$KORZEN"' EXIT
dpkg -x "$DEB" "$KORZEN"

ZALEZNOSCI=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $ZALEZNOSCI"
for potrzebny in libqt6widgets6 libqt6serialport6 libqt6network6 fonts-open-sans; do
  grep -q "$potrzebny" <<<"$ZALEZNOSCI" || { echo "missing dependency $potrzebny"; exit 1; }
done

for plik in usr/bin/veltraConfigTool usr/bin/veltra-cli usr/bin/hubsim \
            usr/share/applications/veltra-config-tool.desktop \
            usr/share/icons/hicolor/scalable/apps/veltra-config-tool.svg \
            usr/share/icons/hicolor/48x48/apps/veltra-config-tool.png \
            usr/share/icons/hicolor/256x256/apps/veltra-config-tool.png \
            usr/share/man/man1/veltra-cli.1; do
  [ -e "$KORZEN/$plik" ] || { echo "not installed: $plik"; exit 1; }
done

desktop-file-validate "$KORZEN/usr/share/applications/veltra-config-tool.desktop"
"$KORZEN/usr/bin/veltra-cli" --help | grep -q "discover"
"$KORZEN/usr/bin/hubsim" --help >/dev/null

# The wizard has no way to quit by itself: still running after a moment means it started.
set +e
QT_QPA_PLATFORM=offscreen VELTRA_NO_SYSTEM_PORTS=1 timeout -s TERM 3 "$KORZEN/usr/bin/veltraConfigTool"
kod=$?
set -e
[ "$kod" -eq 124 ] || { echo "the wizard ended with $kod before the time-out"; exit 1; }
echo "package OK: $DEB"
