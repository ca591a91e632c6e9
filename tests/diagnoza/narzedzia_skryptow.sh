#!/usr/bin/env bash
# Every program the README's two commands run (scripts/test.sh and scripts/demo.sh, the test scripts and the
# programs the tests start) must come from a package scripts/deps.sh installs, or from one every Debian
# install has (Essential or Priority required, which a minbase root holds): a bare system then runs them.
# Usage: narzedzia_skryptow.sh SOURCE_DIR (NARZEDZIA_GLOSNO=1 prints each program found with its package)
set -euo pipefail
zrodla=$1
cd "$zrodla"

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "SKIP: not a Debian system (no dpkg-query)"
  exit 77
fi

mapfile -t instalowane < <(scripts/deps.sh --list)
mapfile -t podstawowe < <(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' |
  awk '$2 == "yes" || $3 == "required" { print $1 }')
dostepny() {
  local p=$1 x
  for x in "${instalowane[@]}" "${podstawowe[@]}"; do
    [ "$x" = "$p" ] && return 0
  done
  return 1
}

# The command words of a shell script: comments, single-quoted text, what is echoed and the names of
# variables set are left out; words with a path or a variable are the build's own programs or data.
slowa_skryptu() {
  sed -e 's/^[[:space:]]*#.*$//' -e 's/[[:space:]]#.*$//' -e "s/'[^']*'//g" \
    -e 's/\(^\|[[:space:]{;]\)\(echo\|printf\) .*$/\1/' -E -e 's/(^|[[:space:]])[A-Za-z_][A-Za-z0-9_]*=/\1/g' \
    -e 's/[A-Za-z0-9_.-]*\$(\{[^}]*\}|[A-Za-z_][A-Za-z0-9_]*)[A-Za-z0-9_.-]*//g' "$1" |
    tr -s ' \t|;&()<>`"{}=!' '\n' | grep -E '^[a-z][a-z0-9_.+-]*$' | sort -u
}

# Programs the C++ tests start by name.
programy_testow() {
  grep -rhoE '(start|Uruchom|findExecutable|execute)\((QStringLiteral\()?"[a-z][a-z0-9_.+-]*"' tests |
    sed -E 's/.*"([^"]+)"/\1/' | sort -u
}

declare -A zrodlo_slowa=()
# deps.sh itself is left out: its words are package names.
for skrypt in scripts/test.sh scripts/demo.sh $(find tests -name '*.sh' | sort); do
  for s in $(slowa_skryptu "$skrypt"); do
    zrodlo_slowa[$s]+="$skrypt "
  done
done
for s in $(programy_testow); do
  zrodlo_slowa[$s]+="(a test) "
done

bledy=0
for s in $(printf '%s\n' "${!zrodlo_slowa[@]}" | sort); do
  rodzaj=$(type -t "$s" 2>/dev/null || true)
  [ "$rodzaj" = file ] || continue
  sciezka=$(type -P "$s")
  pakiet=""
  for p in "$sciezka" "$(readlink -f "$sciezka")" "/usr/bin/$s" "/bin/$s" "/usr/sbin/$s" "/sbin/$s"; do
    pakiet=$(dpkg-query -S "$p" 2>/dev/null | grep -v '^diversion' | head -n1 | cut -d: -f1 | cut -d, -f1) || true
    [ -n "$pakiet" ] && break
  done
  if [ -z "$pakiet" ]; then
    # Not a program of the system (a word of a message that happens to name a local tool): skipped.
    case "$sciezka" in /usr/bin/* | /bin/* | /usr/sbin/* | /sbin/*) ;; *) continue ;; esac
    echo "FAIL: $s ($sciezka, used by ${zrodlo_slowa[$s]}) belongs to no package"
    bledy=1
    continue
  fi
  [ -n "${NARZEDZIA_GLOSNO:-}" ] && echo "$s: $pakiet"
  if ! dostepny "$pakiet"; then
    echo "FAIL: $s comes from package $pakiet, which scripts/deps.sh does not install (used by ${zrodlo_slowa[$s]})"
    bledy=1
  fi
done

# The format check needs its tool: deps.sh runs before it in the test command.
deps=$(grep -n 'scripts/deps.sh' scripts/test.sh | head -n1 | cut -d: -f1)
format=$(grep -n 'clang-format' scripts/test.sh | head -n1 | cut -d: -f1)
if [ -z "$deps" ] || [ -z "$format" ] || [ "$deps" -gt "$format" ]; then
  echo "FAIL: scripts/test.sh must run scripts/deps.sh before its format check"
  bledy=1
fi
exit $bledy
