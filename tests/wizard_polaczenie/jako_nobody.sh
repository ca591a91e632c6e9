#!/bin/sh
# Runs TEST as nobody when started as root, who opens any device file and so never sees missing rights.
# The checkout may lie where nobody cannot reach (root's home, mode 0700): the test, the command-line
# companion CLI and the LSan suppressions then run from a copy in a scratch folder nobody can read.
# Usage: jako_nobody.sh TEST CLI
set -eu
test_exe=$1
cli=$2
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null 2>&1; then
    TEST_VELTRA_CLI=$cli exec "$test_exe"
fi
kopia=$(mktemp -d)
trap 'rm -rf "$kopia"' EXIT
cp "$test_exe" "$kopia/test"
cp "$cli" "$kopia/veltra-cli"
supp=""
for opcja in $(printf '%s' "${LSAN_OPTIONS:-}" | tr ':' ' '); do
    case $opcja in suppressions=*) supp=${opcja#suppressions=} ;; esac
done
if [ -n "$supp" ]; then
    cp "$supp" "$kopia/lsan.supp"
    LSAN_OPTIONS=$(printf '%s' "$LSAN_OPTIONS" | sed "s|\(^\|:\)suppressions=[^:]*|\1suppressions=$kopia/lsan.supp|")
    export LSAN_OPTIONS
fi
chmod -R a+rX "$kopia"
cd "$kopia"
kod=0
TEST_VELTRA_CLI="$kopia/veltra-cli" setpriv --reuid=nobody --regid=nogroup --clear-groups "$kopia/test" || kod=$?
exit "$kod"
