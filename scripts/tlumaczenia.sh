#!/usr/bin/env bash
# Brings translations/veltra_<lang>.ts up to date with the texts of src/: texts gone are dropped, new ones
# come in unfinished for the translator (Qt Linguist, or by hand: fill <translation> and drop its
# type="unfinished"). No line numbers are kept, so moving code changes nothing in the files.
# With --sprawdz nothing is changed: lupdate runs into a copy and the run fails, listing them, when any text
# has no finished translation (CI runs it, so a text added without its translation fails there).
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
LRELEASE=${LRELEASE:-/usr/lib/qt6/bin/lrelease}
sprawdz=0
case "${1:-}" in
  --sprawdz) sprawdz=1 ;;
  "") ;;
  *) echo "usage: $0 [--sprawdz]" >&2; exit 2 ;;
esac
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
blad=0
for ts in translations/veltra_*.ts; do
  cel=$ts
  if ((sprawdz)); then
    cel="$tmp/$(basename "$ts")"
    cp "$ts" "$cel"
  fi
  "$LUPDATE" -silent -locations none -no-obsolete src -ts "$cel"
  raport=$("$LRELEASE" "$cel" -qm "$tmp/sprawdzenie.qm")
  niegotowe=$(sed -n 's/.*finished and \([0-9]*\) unfinished.*/\1/p' <<<"$raport")
  pominiete=$(sed -n 's/.*Ignored \([0-9]*\) untranslated.*/\1/p' <<<"$raport")
  niegotowe=${niegotowe:-0}
  pominiete=${pominiete:-0}
  echo "$ts: $niegotowe unfinished, $pominiete untranslated"
  if ((niegotowe + pominiete > 0)); then
    blad=1
    echo "texts without a finished translation (run scripts/tlumaczenia.sh, then translate them):"
    awk '/<source>/ { s = $0 } /type="unfinished"/ { print "  " s }' "$cel"
  fi
done
exit $blad
