#!/usr/bin/env bash
# The demo where no display is found: the page walk against a simulated hub leaves one picture per main page.
# Usage: demo_bez_ekranu.sh HUBSIM WALK
set -euo pipefail
HUBSIM=$1
PRZEJSCIE=$2
KATALOG=$(mktemp -d)
SIM=""
trap '[ -n "$SIM" ] && kill "$SIM" 2>/dev/null; wait 2>/dev/null; rm -rf "$KATALOG"' EXIT
exec 3< <("$HUBSIM" --silent-pty "$KATALOG/port0" --pty "$KATALOG/hub" --serial 12345 \
  --sensor 4711:0:234:55 --sensor 5002:6:1234:2)
SIM=$!
read -r -t 10 GOTOWY <&3 || { echo "hubsim did not get ready"; exit 1; }
echo "$GOTOWY"
unset DISPLAY WAYLAND_DISPLAY
VELTRA_NO_SYSTEM_PORTS=1 VELTRA_PORTS="$KATALOG/port0:$KATALOG/hub" "$PRZEJSCIE" "$KATALOG/strony"
oczekiwane="01_START_PLUS 02_PLUS_PODLACZENIA 03_USB 04_WYBORFUNKCJI 05_EKRANCZUJNIKI 06_USTAWCZAS 07_USTAWSIECLOUD 08_EKRANKONCOWY"
[ "$(cd "$KATALOG/strony" && ls | sed 's/\.png$//' | tr '\n' ' ' | sed 's/ $//')" = "$oczekiwane" ] ||
  { echo "pictures: $(ls "$KATALOG/strony")"; exit 1; }
for plik in "$KATALOG"/strony/*.png; do
  file "$plik" | grep -q "PNG image data, 886 x 615" || { echo "not a picture of the window: $(file "$plik")"; exit 1; }
done
echo "demo pictures OK"
