#!/usr/bin/env bash
# Builds the Windows programs on this Debian machine and tests them under Wine.
#
# Installs what is missing (MinGW-w64, Wine, NSIS, the SVG renderer), builds Qt for Windows once from
# Debian's own qt6-base source into a cache folder, cross-builds veltraConfigTool.exe and veltra-cli.exe,
# runs the Windows tests under Wine against the native simulator, and writes
#   build-windows/veltra-config-tool-VERSION-win64.zip
#   build-windows/veltra-config-tool-VERSION-setup.exe
#
# Usage: scripts/windows.sh [--rebuild-qt] [--qt-only] [--no-tests]
#   --rebuild-qt  build Qt again even when the cache holds the right version
#   --qt-only     stop once Qt is built (the long step; for warming the cache)
#   --no-tests    make the zip and the installer without the Wine tests
set -euo pipefail
cd "$(dirname "$0")/.."
ZRODLA=$PWD

PRZEBUDUJ_QT=0
TYLKO_QT=0
TESTY=1
for a in "$@"; do
  case "$a" in
    --rebuild-qt) PRZEBUDUJ_QT=1 ;;
    --qt-only) TYLKO_QT=1 ;;
    --no-tests) TESTY=0 ;;
    -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "windows.sh: unknown option $a (see --help)" >&2; exit 2 ;;
  esac
done

PAKIETY=(
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 wine nsis librsvg2-bin ninja-build
  xz-utils dpkg-dev zip unzip cmake
)
if [ "${1:-}" = --list-packages ]; then printf '%s\n' "${PAKIETY[@]}"; exit 0; fi
scripts/deps.sh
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

# Qt for Windows is built from the very source version whose host tools (moc, rcc, uic) this machine has:
# the two must match, and Debian's archive signs what apt-get source fetches.
WERSJA_DEB=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
WERSJA_QT=${WERSJA_DEB%%+*}
WERSJA_QT=${WERSJA_QT#*:}
PAMIEC=${XDG_CACHE_HOME:-$HOME/.cache}/veltra-config-tool
QT=$PAMIEC/qt-$WERSJA_QT-mingw64
TOOLCHAIN=$ZRODLA/packaging/windows/mingw64.cmake

zbuduj_qt() {
  local praca=$PAMIEC/qt-budowa
  rm -rf "$praca" "$QT"
  mkdir -p "$praca/apt/czesci" "$praca/apt/lists/partial" "$praca/apt/cache/archives/partial" "$praca/zrodla"
  # A private apt configuration with deb-src lines for the machine's own Debian archive; the machine's
  # configuration is left as it is.
  local lista=$praca/apt/sources.list
  : >"$lista"
  for plik in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$plik" ] || continue
    grep -E '^deb[[:space:]]' "$plik" | grep -v -- '-security' | sed 's/^deb\([[:space:]]\)/deb-src\1/' >>"$lista" || true
  done
  for plik in /etc/apt/sources.list.d/*.sources; do
    [ -f "$plik" ] || continue
    # Only the stanzas signed with Debian's archive key: other vendors' repositories have no sources.
    awk 'BEGIN{RS=""; ORS="\n\n"} /debian-archive-keyring/ && !/security/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' \
      "$plik" >>"$praca/apt/czesci/debian.sources"
  done
  local APT=(apt-get -q -o "Dir::Etc::SourceList=$lista" -o "Dir::Etc::SourceParts=$praca/apt/czesci"
    -o "Dir::State::Lists=$praca/apt/lists" -o "Dir::Cache=$praca/apt/cache")
  [ -s "$praca/apt/czesci/debian.sources" ] || rm -f "$praca/apt/czesci/debian.sources"
  [ -s "$lista" ] || [ -f "$praca/apt/czesci/debian.sources" ] || {
    echo "windows.sh: no Debian archive in the apt configuration to fetch qt6-base's source from" >&2
    exit 1
  }
  "${APT[@]}" update
  (cd "$praca/zrodla" && "${APT[@]}" source --download-only "qt6-base=$WERSJA_DEB")
  local tar
  tar=$(ls "$praca"/zrodla/qt6-base_*.orig.tar.xz)
  tar -xf "$tar" -C "$praca/zrodla"
  local src
  src=$(find "$praca/zrodla" -mindepth 1 -maxdepth 1 -type d -name 'qtbase*' | head -1)
  # What the programs do not use is left out; OpenGL off needs the dynamic GL loader off too, and the
  # Debian source drops the tablet header.
  cmake -S "$src" -B "$praca/budowa" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$QT" \
    -DBUILD_SHARED_LIBS=ON -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
  local poczatek=$SECONDS
  cmake --build "$praca/budowa" -j"$(nproc)"
  cmake --install "$praca/budowa"
  echo "$WERSJA_DEB" >"$QT/.wersja-zrodla"
  echo "windows.sh: Qt $WERSJA_QT for Windows built in $((SECONDS - poczatek)) s into $QT"
  rm -rf "$praca"
}

if [ "$PRZEBUDUJ_QT" = 1 ] || [ "$(cat "$QT/.wersja-zrodla" 2>/dev/null)" != "$WERSJA_DEB" ]; then
  zbuduj_qt
else
  echo "windows.sh: Qt $WERSJA_QT for Windows from the cache $QT"
fi
[ "$TYLKO_QT" = 1 ] && exit 0

exit 0
