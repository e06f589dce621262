#!/usr/bin/env bash
# Converts the example package, and the example library as one group, under valgrind in
# a fresh folder; a memory error or a leak fails the run.
# valgrind_example.sh PROGRAM EXAMPLES [LOCALE]
# Without LOCALE the run is in the C locale, where the time separator needs no locale
# data. With LOCALE (such as fi_FI.UTF-8, whose time format is "%H.%M.%S") the locale is
# compiled into the work folder with localedef and the run reads its time format; the
# stamp must then show the locale's separator, so a run that never read the locale
# cannot pass. Exits 77 (reported as skipped) when valgrind, localedef or the locale's
# source is missing.
set -eu
quillan=$1
examples=$2
locale=${3:-}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
environment=(LC_ALL=C)
if [ -n "$locale" ]; then
  if ! command -v localedef >/dev/null 2>&1; then
    echo "localedef is not installed (package locales)"
    exit 77
  fi
  mkdir "$work/locales"
  # localedef may warn and still write the locale; only a missing result skips.
  localedef -i "${locale%%.*}" -f "${locale#*.}" "$work/locales/$locale" >/dev/null 2>&1 ||
    [ -e "$work/locales/$locale/LC_TIME" ] || {
    echo "the $locale locale cannot be compiled: its source is not installed (package locales)"
    exit 77
  }
  environment=(LOCPATH="$work/locales" LC_ALL="$locale")
fi
cp -R "$examples/ClockKit" "$work/"
env "${environment[@]}" valgrind --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible \
  --suppressions="$(dirname "$0")/valgrind.supp" "$quillan" "$work/ClockKit/ClockKit"
test -s "$work/ClockKit/ClockKit.bpk"
stamp=$(grep -a '^// Generated: ' "$work/ClockKit/ClockKit.cpp")
echo "$stamp"
if [ -n "$locale" ]; then
  # fi_FI writes 23.59.58; any locale given here must use a separator other than ':'.
  case "${stamp##* }" in
    *:*) echo "the stamp does not show the separator of $locale"; exit 1 ;;
  esac
fi
# The library in one run: the order, the group's text and the template read once.
cp -R "$examples/HarborLib" "$work/"
env "${environment[@]}" valgrind --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible \
  --suppressions="$(dirname "$0")/valgrind.supp" "$quillan" \
  --group "$work/HarborLib/Packages/HarborLib" "$work"/HarborLib/Packages/D6/*.dpk
cmp "$work/HarborLib/Packages/HarborLib.bpg" "$examples/HarborLib/expected/HarborLib.bpg"
