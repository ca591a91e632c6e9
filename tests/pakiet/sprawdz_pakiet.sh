#!/usr/bin/env bash
# Builds the two Debian packages with the release script, unpacks them into a scratch root and checks
# what they hold, that the programs carry Debian's hardening and that what they install works.
set -euo pipefail
ZRODLA=$1
BUILD=$2
WYDANIE="$BUILD/pakiet-wydanie"
"$ZRODLA/scripts/package.sh" "$WYDANIE" >"$BUILD/pakiet-wydanie.log" 2>&1 || { tail -50 "$BUILD/pakiet-wydanie.log"; exit 1; }

WERSJA=$(sed -n 's/^project(VeltraConfigTool VERSION \([0-9.]*\).*/\1/p' "$ZRODLA/CMakeLists.txt")
ARCH=$(dpkg --print-architecture)
DEB="$WYDANIE/pakiet/veltra-config-tool_${WERSJA}_${ARCH}.deb"
DEB_SIM="$WYDANIE/pakiet/veltra-config-tool-hubsim_${WERSJA}_${ARCH}.deb"
for plik in "$DEB" "$DEB_SIM"; do
  [ -f "$plik" ] || { echo "not built: $plik"; ls "$WYDANIE/pakiet"; exit 1; }
done
# The README's install line names the file that the script makes.
grep -q "pakiet/veltra-config-tool_${WERSJA}_amd64.deb" "$ZRODLA/README.md" ||
  { echo "README does not name veltra-config-tool_${WERSJA}_amd64.deb"; exit 1; }

KORZEN=$(mktemp -d)
trap 'rm -rf "$KORZEN"' EXIT
dpkg -x "$DEB" "$KORZEN/produkt"
dpkg -x "$DEB_SIM" "$KORZEN/sim"

ZALEZNOSCI=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $ZALEZNOSCI"
for potrzebny in libqt6widgets6 libqt6serialport6 libqt6network6 fonts-open-sans fonts-dejavu-core qt6-translations-l10n; do
  grep -q "$potrzebny" <<<"$ZALEZNOSCI" || { echo "missing dependency $potrzebny"; exit 1; }
done
dpkg-deb -f "$DEB" Recommends | grep -q qt6-wayland || { echo "the product does not recommend qt6-wayland"; exit 1; }

# The product holds exactly what an installer uses; the simulator holds itself alone.
(cd "$KORZEN/produkt" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$KORZEN/produkt.lista"
cat >"$KORZEN/produkt.oczekiwane" <<LISTA
usr/bin/veltra-cli
usr/bin/veltraConfigTool
usr/share/applications/veltra-config-tool.desktop
$(for r in 128 16 256 32 48 64; do echo "usr/share/icons/hicolor/${r}x${r}/apps/veltra-config-tool.png"; done)
usr/share/icons/hicolor/scalable/apps/veltra-config-tool.svg
usr/share/man/man1/veltra-cli.1.gz
usr/share/veltra-config-tool/99-veltra-hub.rules
LISTA
sort -o "$KORZEN/produkt.oczekiwane" "$KORZEN/produkt.oczekiwane"
diff -u "$KORZEN/produkt.oczekiwane" "$KORZEN/produkt.lista" || { echo "the product package holds other files"; exit 1; }
[ "$(cd "$KORZEN/sim" && find . -type f | sed 's|^\./||')" = "usr/bin/hubsim" ] ||
  { echo "the simulator package holds other files"; exit 1; }

# Debian 12's dpkg-buildflags asks for no control-flow protection (that came with dpkg 1.22).
hardening-check --nocfprotection "$KORZEN/sim/usr/bin/hubsim"
# The Qt programs call no fortifiable function with a size known when compiling (Qt's libraries do), so
# hardening-check finds only unprotected memcpy there: the flag itself is checked in the build instead.
for program in "$KORZEN/produkt/usr/bin/veltraConfigTool" "$KORZEN/produkt/usr/bin/veltra-cli"; do
  hardening-check --nocfprotection --nofortify "$program"
done
grep -q '^CMAKE_CXX_FLAGS:STRING=.*-D_FORTIFY_SOURCE=[23]' "$WYDANIE/CMakeCache.txt" ||
  { echo "the release build lacks _FORTIFY_SOURCE"; exit 1; }
# Whole outputs are read before grep -q looks: it stops at the first match, and with pipefail the writer's
# SIGPIPE would fail the check.
grep -q "$WERSJA" <<<"$(zcat "$KORZEN/produkt/usr/share/man/man1/veltra-cli.1.gz")" ||
  { echo "the man page does not carry version $WERSJA"; exit 1; }

desktop-file-validate "$KORZEN/produkt/usr/share/applications/veltra-config-tool.desktop"
grep -q "discover" <<<"$("$KORZEN/produkt/usr/bin/veltra-cli" --help)"
"$KORZEN/sim/usr/bin/hubsim" --help >/dev/null

# The wizard has no way to quit by itself: still running after a moment means it started.
set +e
QT_QPA_PLATFORM=offscreen VELTRA_NO_SYSTEM_PORTS=1 timeout -s TERM 3 "$KORZEN/produkt/usr/bin/veltraConfigTool"
kod=$?
set -e
[ "$kod" -eq 124 ] || { echo "the wizard ended with $kod before the time-out"; exit 1; }
echo "packages OK: $DEB $DEB_SIM"
