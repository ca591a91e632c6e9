#!/usr/bin/env bash
# The Windows programs' tests under Wine, against the simulated hub running natively. Called by
# scripts/windows.sh with the cross-build folder, the zip's folder and the installer:
#   scripts/windows-testy.sh BUILD-FOLDER ZIP-FOLDER SETUP.EXE
# Wine gets a prefix of its own (build-windows/testy/wine); COM7 is the simulator's pseudo-terminal and COM8 a
# port that never answers, both listed in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM as USB serial ports. The LAN
# runs between two network namespaces (root only): Wine and its wineserver in one, the hub in the other.
# Screenshots of the wizard go to build-windows/testy/ekrany.
set -euo pipefail
BUDOWA=$(realpath "$1")
KATALOG=$(realpath "$2")
SETUP=$(realpath "$3")
ZRODLA=$(cd "$(dirname "$0")/.." && pwd)
WYJSCIE=$(dirname "$BUDOWA")
T=$WYJSCIE/testy
QT=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$BUDOWA/CMakeCache.txt")
MINGW=x86_64-w64-mingw32

bledy=0
pominiete=()
zle() { echo "FAIL: $*" >&2; bledy=$((bledy + 1)); }
dobrze() { echo "ok: $*"; }
pomin() { echo "skipped: $*"; pominiete+=("$*"); }

# Everything started here is ended by its own process id.
PIDY=()
NS_PC=""
NS_HUB=""
sprzatanie() {
  for p in "${PIDY[@]}"; do
    kill "$p" 2>/dev/null || true
  done
  [ -n "${WINEPREFIX:-}" ] && { ${NA_PC[@]+"${NA_PC[@]}"} wineserver -k 2>/dev/null || true; }
  [ -n "$NS_PC" ] && ip netns del "$NS_PC" 2>/dev/null || true
  [ -n "$NS_HUB" ] && ip netns del "$NS_HUB" 2>/dev/null || true
}
trap sprzatanie EXIT
trap 'exit 130' INT TERM

# Waits up to $1 seconds for the command after it to succeed.
czekaj_na() {
  local limit=$1
  shift
  local koniec=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < koniec)) || return 1
    sleep 0.2
  done
}

rm -rf "$T"
mkdir -p "$T/ekrany"

# --- The simulator, natively and without sanitizers ---------------------------------------------------------
NATYWNY=$WYJSCIE/natywny
cmake -S "$ZRODLA" -B "$NATYWNY" -DCMAKE_BUILD_TYPE=Release -DVELTRA_TESTS=OFF >/dev/null
cmake --build "$NATYWNY" -j"$(nproc)" --target hubsim_program >/dev/null
HUBSIM=$NATYWNY/tools/hubsim/hubsim

# --- Two network namespaces for the LAN, where they can be made ----------------------------------------------
NA_PC=()
LAN=0
if [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
  NS_PC=vw$$pc
  NS_HUB=vw$$hub
  if ip netns add "$NS_PC" 2>/dev/null && ip netns add "$NS_HUB" 2>/dev/null &&
    ip -n "$NS_PC" link set lo up && ip -n "$NS_HUB" link set lo up &&
    ip -n "$NS_PC" link add vw$$p0 type veth peer name vw$$h0 netns "$NS_HUB" &&
    ip -n "$NS_PC" addr add 10.214.1.1/24 dev vw$$p0 && ip -n "$NS_HUB" addr add 10.214.1.2/24 dev vw$$h0 &&
    ip -n "$NS_PC" link set vw$$p0 up && ip -n "$NS_HUB" link set vw$$h0 up &&
    ip -n "$NS_PC" route add default dev vw$$p0 && ip -n "$NS_HUB" route add default dev vw$$h0; then
    NA_PC=(ip netns exec "$NS_PC")
    LAN=1
  else
    pomin "the LAN tests, because network namespaces cannot be made here"
  fi
else
  pomin "the LAN tests, because network namespaces need root"
fi

# --- The hub: a pseudo-terminal, a silent one, and UDP inside its namespace -----------------------------------
HUB_ARGS=(--pty "$T/hub0" --silent-pty "$T/cichy" --sensors 5 --log "$T/hub.log")
[ "$LAN" = 1 ] && HUB_ARGS+=(--udp --netns "$NS_HUB" --udp-broadcast)
"$HUBSIM" "${HUB_ARGS[@]}" >"$T/hubsim.out" 2>&1 &
PIDY+=($!)
czekaj_na 30 grep -q '^READY' "$T/hubsim.out" || { cat "$T/hubsim.out" >&2; echo "the simulator did not start" >&2; exit 1; }

# --- Wine ---------------------------------------------------------------------------------------------------
export WINEPREFIX=$T/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# The virtual screen comes before the prefix: wineboot starts Wine's desktop process, which every window of
# the run needs, and it takes the display it finds then.
EKRAN_JEST=0
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
  EKRAN=:$((90 + $$ % 100))
  Xvfb "$EKRAN" -screen 0 1280x800x24 -nolisten tcp >"$T/xvfb.log" 2>&1 &
  PIDY+=($!)
  export DISPLAY=$EKRAN
  czekaj_na 20 xdotool getdisplaygeometry >/dev/null 2>&1 && EKRAN_JEST=1
fi
na_windows() { echo "Z:$(realpath "$1" | tr / '\\')"; }
# The DLLs of the tests: Qt's (Qt6Test among them) and the compiler's runtime, found as the zip finds them.
WINEPATH="$(na_windows "$QT/bin");$(na_windows "$(dirname "$($MINGW-g++-posix -print-file-name=libstdc++-6.dll)")")"
WINEPATH+=";$(na_windows "/usr/$MINGW/lib");$(na_windows "$(dirname "$($MINGW-g++-posix -print-file-name=libwinpthread-1.dll)")")"
export WINEPATH
wn() { ${NA_PC[@]+"${NA_PC[@]}"} wine "$@"; }
# One wineserver for the whole run, inside the PC's namespace: Wine's sockets are the server's.
mkdir -p "$WINEPREFIX"
${NA_PC[@]+"${NA_PC[@]}"} wineserver -p
poczatek=$SECONDS
wn wineboot -i >/dev/null 2>&1
echo "windows.sh: Wine prefix made in $((SECONDS - poczatek)) s"

# COM7 is the hub, COM8 a port that never answers. The HARDWARE key lives only while the wineserver does.
ln -sfn "$T/hub0" "$WINEPREFIX/dosdevices/com7"
ln -sfn "$T/cichy" "$WINEPREFIX/dosdevices/com8"
rejestr_portow() {
  wn reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\USBSER000' /t REG_SZ /d COM7 /f >/dev/null
  wn reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\USBSER001' /t REG_SZ /d COM8 /f >/dev/null
}
rejestr_portow

# --- Unit tests and the decoders' corpus ---------------------------------------------------------------------
for test in "$BUDOWA"/tests/windows/*.exe; do
  if VELTRA_TEST_COM=COM7 VELTRA_TEST_COM_CICHY=COM8 wn "$test" >"$T/$(basename "$test").log" 2>&1; then
    dobrze "$(basename "$test") $(grep -h '^Totals' "$T/$(basename "$test").log")"
  else
    zle "$(basename "$test")"
    cat "$T/$(basename "$test").log" >&2
  fi
done
for fuzz in "$BUDOWA"/fuzz/fuzz_*.exe; do
  cel=$(basename "$fuzz" .exe)
  cel=${cel#fuzz_}
  if TZ=Europe/Warsaw wn "$fuzz" "$(na_windows "$ZRODLA/fuzz/corpus/$cel")" >"$T/fuzz_$cel.log" 2>&1; then
    dobrze "fuzz corpus $cel: $(tail -1 "$T/fuzz_$cel.log")"
  else
    zle "fuzz corpus $cel"
    tail -5 "$T/fuzz_$cel.log" >&2
  fi
done

# --- veltra-cli.exe from the zip's folder, over the COM port ---------------------------------------------------
CLI=$KATALOG/veltra-cli.exe
# cli NAME EXPECTED-STATUS TEXT-EXPECTED ARGS...: runs the CLI, checks its exit status and its output.
cli() {
  local nazwa=$1 oczekiwany=$2 tekst=$3
  shift 3
  local wynik=0
  wn "$CLI" "$@" >"$T/cli-$nazwa.out" 2>"$T/cli-$nazwa.err" || wynik=$?
  if [ "$wynik" = "$oczekiwany" ] && grep -qiF -- "$tekst" "$T/cli-$nazwa.out" "$T/cli-$nazwa.err"; then
    dobrze "veltra-cli $* (status $wynik)"
  else
    zle "veltra-cli $*: status $wynik, wanted $oczekiwany with \"$tekst\""
    cat "$T/cli-$nazwa.out" "$T/cli-$nazwa.err" >&2
  fi
}
cli wersja 0 "1." --version
cli porty 0 "COM7" ports
cli info-com 0 "12345" --port COM7 info
cli czujniki-com 0 "\"signal\"" --json --port COM7 sensors
cli zegar-com 0 "hub: 20" --port COM7 clock
cli siec-com 0 "pan_id:" --port COM7 net
# Bad input, with the same words as on Linux.
cli brak-portu 1 "no serial port COM9" --port COM9 info
cli nazwa-urzadzenia 0 "12345" --port '\\.\COM7' info
cli wysoki-port 1 "no serial port" --port '\\.\COM12' info
cli cichy 1 "no-reply" --json --port COM8 info
pomin "a COM port held by another program, because Wine lets every program open a COM port (no sharing check)" \
  "and the pseudo-terminal's TIOCEXCL does not hold root back; test_port_com checks the reason Windows gives"
pomin "RTS during transmission, because Wine refuses RTS_CONTROL_TOGGLE and a pseudo-terminal has no RTS" \
  "(EscapeCommFunction answers error 50): the by-hand direction's calls run and fail harmlessly there"
cli doktor 1 "port-busy COM7" doctor

# --- Over the LAN ---------------------------------------------------------------------------------------------
# Wine 8 shows the namespace's interface to ipconfig, yet Qt's interface list under it can come back empty
# (measured here: QNetworkInterface::allInterfaces() gave none); discovery then has nowhere to broadcast. That
# is Wine's, not the program's: the LAN tests say so instead of failing or passing blind.
if [ "$LAN" = 1 ] && ! wn "$CLI" discover >"$T/lan-proba.out" 2>&1; then
  wn "$CLI" doctor >"$T/lan-doktor.out" 2>&1 || true
  wn ipconfig >"$T/lan-ipconfig.out" 2>&1 || true
fi
if [ "$LAN" = 1 ] && grep -q "no Ethernet or Wi-Fi interface is up" "$T/lan-doktor.out" 2>/dev/null &&
  grep -q "10.214.1.1" "$T/lan-ipconfig.out"; then
  pomin "the LAN tests, because under this Wine the programs see no network interface although Wine's ipconfig" \
    "lists 10.214.1.1 (Qt's interface list comes back empty): discovery has nowhere to broadcast"
  LAN=0
fi
if [ "$LAN" = 1 ]; then
  cli odkrywanie 0 "12345" discover
  cli info-lan 0 "12345" --lan 12345 info
  cli czujniki-lan 0 "\"signal\"" --json --lan 12345 sensors
  cli zegar-lan 0 "hub: 20" --lan 12345 clock
  cli siec-lan 0 "pan_id:" --lan 12345 net
fi

# --- The wizard on a virtual screen: start page, the USB page with the hub on COM7, the sensor list -----------
if [ "$EKRAN_JEST" = 1 ]; then
  : >"$T/hub.log"
  wn "$KATALOG/veltraConfigTool.exe" --jezyk pl >"$T/wizard.log" 2>&1 &
  PIDY+=($!)
  okno=""
  znajdz_okno() { okno=$(xdotool search --onlyvisible --name 'Veltra Config Tool' 2>/dev/null | head -1); [ -n "$okno" ]; }
  if czekaj_na 90 znajdz_okno; then
    # "Dalej >" sits at the same place on every page of the main path (design units, scale 1 on this screen).
    dalej() { xdotool mousemove --window "$okno" 805 563 click 1; }
    ekran() { sleep 1; import -window root "$T/ekrany/$1.png"; }
    zapytan() { grep -c "$1" "$T/hub.log" 2>/dev/null || true; }
    ekran 01-start
    dalej
    sleep 1
    ekran 02-wybor-polaczenia
    dalej
    # The USB scan probes COM7 and COM8 from the registry's list; the hub on COM7 answers its identity.
    if czekaj_na 60 test "$(wc -l <"$T/hub.log")" -gt 0; then
      # The page says the hub is found once the scan of COM8, which never answers, has run out too.
      sleep 6
      ekran 03-usb-com7
      dalej
      sleep 1
      dalej
      # The sensor list: the radio memory, then each sensor.
      if czekaj_na 60 test "$(zapytan '46 30')" -ge 5; then
        ekran 04-czujniki
        dobrze "the wizard found the hub on COM7 through the registry and listed its sensors (see $T/ekrany)"
      else
        zle "the wizard did not read the sensor list"
        ekran 04-czujniki-blad
      fi
    else
      zle "the wizard's USB scan sent nothing to COM7"
      ekran 03-usb-blad
    fi
    xdotool key --window "$okno" alt+F4 || true
  else
    zle "the wizard's window did not appear"
    cat "$T/wizard.log" >&2
  fi
else
  pomin "the wizard's screenshots, because Xvfb, xdotool or ImageMagick's import is missing"
fi

# --- The zip from another folder, and the installer per user ---------------------------------------------------
rm -rf "$T/rozpakowany"
mkdir -p "$T/rozpakowany"
unzip -q "$WYJSCIE/$(basename "$KATALOG").zip" -d "$T/rozpakowany"
CLI_Z_ZIPU=$T/rozpakowany/$(basename "$KATALOG")/veltra-cli.exe
if wn "$CLI_Z_ZIPU" --port COM7 info >"$T/zip.out" 2>&1 && grep -q 12345 "$T/zip.out"; then
  dobrze "the unpacked zip runs from another folder"
else
  zle "the unpacked zip does not run"
  cat "$T/zip.out" >&2
fi
wn "$SETUP" /S
UZYTKOWNIK=$(wn cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
PROGRAM="$WINEPREFIX/drive_c/users/$UZYTKOWNIK/AppData/Local/Programs/Veltra Config Tool"
MENU="$WINEPREFIX/drive_c/users/$UZYTKOWNIK/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Veltra Config Tool"
KLUCZ='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeltraConfigTool'
WERSJA=$(sed -n 's/^project(VeltraConfigTool VERSION \([0-9.]*\).*/\1/p' "$ZRODLA/CMakeLists.txt")
if [ -f "$PROGRAM/veltraConfigTool.exe" ] && [ -f "$PROGRAM/platforms/qwindows.dll" ] &&
  [ -f "$MENU/Veltra Config Tool.lnk" ] && wn reg query "$KLUCZ" /v DisplayVersion 2>/dev/null | grep -q "$WERSJA"; then
  dobrze "the installer put the programs in %LOCALAPPDATA%\\Programs, the Start-menu entry and version $WERSJA in Programs and Features, without administrator rights"
else
  zle "the installer's files, Start-menu entry or uninstall key are missing"
fi
# The uninstaller copies itself away and returns at once, as Windows runs it from Programs and Features; what
# it removes is looked for until it is gone, the folder itself included.
wn "$PROGRAM/uninstall.exe" /S || true
odinstalowany() { [ ! -e "$PROGRAM" ] && [ ! -e "$MENU" ] && ! wn reg query "$KLUCZ" >/dev/null 2>&1; }
if czekaj_na 60 odinstalowany; then
  dobrze "the uninstaller removed the programs, their folder, the Start-menu entry and the key"
else
  zle "the uninstaller left something behind:$([ -e "$PROGRAM" ] && echo " $(ls "$PROGRAM" | tr '\n' ' ')")$([ -e "$MENU" ] && echo " the Start-menu folder")"
fi

# A registry without SERIALCOMM, last: Wine keeps HARDWARE volatile and will not make the key again.
wn reg delete 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /f >/dev/null
cli bez-serialcomm 0 "\"ports\"" --json ports
if grep -q COM7 "$T/cli-bez-serialcomm.out"; then zle "ports lists COM7 without the registry key"; fi

echo
for p in "${pominiete[@]}"; do
  echo "skipped: $p"
done
if [ "$bledy" -gt 0 ]; then
  echo "windows.sh: $bledy Windows test(s) failed" >&2
  exit 1
fi
echo "windows.sh: every Windows test passed under Wine $(wine --version 2>/dev/null)"
