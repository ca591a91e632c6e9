#!/bin/sh
# The man page renders without a single warning from groff; 77 (skipped) where groff is not installed.
# Usage: sprawdz_man.sh PAGE
set -eu
command -v groff >/dev/null 2>&1 || exit 77
uwagi=$(groff -man -ww -z "$1" 2>&1)
if [ -n "$uwagi" ]; then
    printf '%s\n' "$uwagi"
    exit 1
fi
