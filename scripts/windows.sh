#!/usr/bin/env bash
# Builds the Windows programs on this Debian machine and tests them under Wine.
#
# Installs what is missing (MinGW-w64, Wine, NSIS, the SVG renderer), builds Qt for Windows once from
# Debian's own qt6-base source into a cache folder, cross-builds veltraConfigTool.exe and veltra-cli.exe,
# runs the Windows tests under Wine against the native simulator, and writes
#   build-windows/veltra-config-tool-VERSION-win64.zip
#   build-windows/veltra-config-tool-VERSION-setup.exe
#
# Usage: scripts/windows.sh [--rebuild-qt] [--qt-only] [--no-tests] [--if-cached]
#   --rebuild-qt  build Qt again even when the cache holds the right version
#   --qt-only     stop once Qt is built (the long step; for warming the cache)
#   --no-tests    make the zip and the installer without the Wine tests
#   --if-cached   do everything only when Qt for Windows is already in the cache; else say so and exit 0
set -euo pipefail
cd "$(dirname "$0")/.."
ZRODLA=$PWD

PRZEBUDUJ_QT=0
TYLKO_QT=0
TESTY=1
Z_PAMIECI=0
for a in "$@"; do
  case "$a" in
    --rebuild-qt) PRZEBUDUJ_QT=1 ;;
    --qt-only) TYLKO_QT=1 ;;
    --no-tests) TESTY=0 ;;
    --if-cached) Z_PAMIECI=1 ;;
    --list-packages) ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "windows.sh: unknown option $a (see --help)" >&2; exit 2 ;;
  esac
done

PAKIETY=(
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 wine nsis librsvg2-bin ninja-build
  xz-utils dpkg-dev zip unzip cmake qt6-translations-l10n xvfb xdotool imagemagick iproute2
)
if [ "${1:-}" = --list-packages ]; then printf '%s\n' "${PAKIETY[@]}"; exit 0; fi

# Where Qt for Windows is kept: its version is the one of this machine's host tools.
wersja_qt_debiana() { dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null || true; }
if [ "$Z_PAMIECI" = 1 ]; then
  w=$(wersja_qt_debiana)
  p=${XDG_CACHE_HOME:-$HOME/.cache}/veltra-config-tool
  if [ -z "$w" ] || [ "$(cat "$p"/qt-*-mingw64/.wersja-zrodla 2>/dev/null | head -1)" != "$w" ]; then
    echo "windows.sh: skipped: the Windows build and its Wine tests, because Qt for Windows is not in the cache" \
      "$p (it takes about an hour to build once: scripts/windows.sh --qt-only)"
    exit 0
  fi
fi
scripts/deps.sh "${PAKIETY[@]}"

# Qt for Windows is built from the very source version whose host tools (moc, rcc, uic) this machine has:
# the two must match, and Debian's archive signs what apt-get source fetches.
WERSJA_DEB=$(wersja_qt_debiana)
WERSJA_QT=${WERSJA_DEB%%+*}
WERSJA_QT=${WERSJA_QT#*:}
PAMIEC=${XDG_CACHE_HOME:-$HOME/.cache}/veltra-config-tool
QT=$PAMIEC/qt-$WERSJA_QT-mingw64
TOOLCHAIN=$ZRODLA/packaging/windows/mingw64.cmake

zbuduj_qt() {
  local praca=$PAMIEC/qt-budowa
  rm -rf "$QT"
  # A build that an earlier run left half done (the session ended, the machine was busy) goes on where it
  # stopped: ninja knows what is built.
  if [ "$PRZEBUDUJ_QT" = 0 ] && [ "$(cat "$praca/.wersja-zrodla" 2>/dev/null)" = "$WERSJA_DEB" ] &&
    [ -f "$praca/budowa/build.ninja" ]; then
    echo "windows.sh: going on with the Qt build left in $praca"
    dokoncz_qt "$praca"
    return
  fi
  rm -rf "$praca"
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
  echo "$WERSJA_DEB" >"$praca/.wersja-zrodla"
  dokoncz_qt "$praca"
}

dokoncz_qt() {
  local praca=$1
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

# --- The programs -------------------------------------------------------------------------------------------
WERSJA=$(sed -n 's/^project(VeltraConfigTool VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WYJSCIE=$ZRODLA/build-windows
BUDOWA=$WYJSCIE/budowa
MINGW=x86_64-w64-mingw32
mkdir -p "$WYJSCIE"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ZRODLA}

poczatek=$SECONDS
cmake -S "$ZRODLA" -B "$BUDOWA" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$QT" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DVELTRA_TESTS=ON
cmake --build "$BUDOWA" -j"$(nproc)"
CZAS_BUDOWY=$((SECONDS - poczatek))
echo "windows.sh: programs built in $CZAS_BUDOWY s"

# --- The zip: the programs, the DLLs they load, Qt's plugins and translations -----------------------------
KATALOG=$WYJSCIE/veltra-config-tool-$WERSJA-win64
ZIP=$WYJSCIE/veltra-config-tool-$WERSJA-win64.zip
SETUP=$WYJSCIE/veltra-config-tool-$WERSJA-setup.exe
rm -rf "$KATALOG" "$ZIP" "$SETUP"
mkdir -p "$KATALOG"/platforms "$KATALOG"/styles "$KATALOG"/imageformats "$KATALOG"/translations
cp "$BUDOWA"/src/app/veltraConfigTool.exe "$BUDOWA"/tools/cli/veltra-cli.exe "$KATALOG"/
cp "$QT"/plugins/platforms/qwindows.dll "$QT"/plugins/platforms/qoffscreen.dll "$KATALOG"/platforms/
cp "$QT"/plugins/styles/*.dll "$KATALOG"/styles/
cp "$QT"/plugins/imageformats/*.dll "$KATALOG"/imageformats/
cp /usr/share/qt6/translations/qtbase_pl.qm "$KATALOG"/translations/
# Qt looks for its plugins and translations beside the programs, not in the folder it was built for.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$KATALOG"/qt.conf

# The DLLs each file names, found among Qt's and the compiler's; the system's own are left to Windows.
SZUKANE=("$QT/bin" "$(dirname "$($MINGW-g++-posix -print-file-name=libstdc++-6.dll)")"
  "/usr/$MINGW/lib" "$(dirname "$($MINGW-g++-posix -print-file-name=libwinpthread-1.dll)")")
dll_pliku() { "$MINGW-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
znajdz_dll() {
  local d
  for d in "${SZUKANE[@]}"; do
    [ -f "$d/$1" ] && { echo "$d/$1"; return 0; }
  done
  return 1
}
kolejka=("$KATALOG"/*.exe "$KATALOG"/*/*.dll)
while ((${#kolejka[@]})); do
  plik=${kolejka[0]}
  kolejka=("${kolejka[@]:1}")
  while read -r dll; do
    [ -n "$dll" ] || continue
    [ -f "$KATALOG/$dll" ] && continue
    if zrodlo=$(znajdz_dll "$dll"); then
      cp "$zrodlo" "$KATALOG/$dll"
      kolejka+=("$KATALOG/$dll")
    fi
  done < <(dll_pliku "$plik")
done
for wymagany in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
  Qt6Network.dll; do
  [ -f "$KATALOG/$wymagany" ] || { echo "windows.sh: $wymagany is not in the zip" >&2; exit 1; }
done
"$MINGW-strip" --strip-unneeded "$KATALOG"/*.exe

# ASLR with high-entropy addresses and DEP on every program and library shipped: DllCharacteristics holds
# HIGH_ENTROPY_VA (0x20), DYNAMIC_BASE (0x40) and NX_COMPAT (0x100).
bez_ochrony=0
while read -r plik; do
  cechy=$("$MINGW-objdump" -p "$plik" | awk '/^DllCharacteristics/ {print $2}')
  if [ -z "$cechy" ] || (((0x$cechy & 0x160) != 0x160)); then
    echo "windows.sh: $plik lacks ASLR, high-entropy VA or DEP (DllCharacteristics ${cechy:-none})" >&2
    bez_ochrony=1
  fi
done < <(find "$KATALOG" -name '*.exe' -o -name '*.dll')
[ "$bez_ochrony" = 0 ] || exit 1
echo "windows.sh: every .exe and .dll has ASLR, high-entropy VA and DEP"

(cd "$WYJSCIE" && zip -q -r -9 "$ZIP" "$(basename "$KATALOG")")
echo "windows.sh: $ZIP ($(du -k "$ZIP" | cut -f1) KiB)"

# --- The installer -------------------------------------------------------------------------------------------
# The uninstaller removes exactly the files the installer put down, deepest folders last.
LISTA=$WYJSCIE/pliki-deinstalacji.nsh
{
  (cd "$KATALOG" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  (cd "$KATALOG" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
} >"$LISTA"
makensis -V2 -DWERSJA="$WERSJA" -DZRODLO="$KATALOG" -DWYJSCIE="$SETUP" -DLISTA_PLIKOW="$LISTA" \
  "$ZRODLA"/packaging/windows/instalator.nsi
echo "windows.sh: $SETUP ($(du -k "$SETUP" | cut -f1) KiB)"

[ "$TESTY" = 1 ] || exit 0
exec "$ZRODLA"/scripts/windows-testy.sh "$BUDOWA" "$KATALOG" "$SETUP"
