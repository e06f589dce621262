#!/usr/bin/env bash
# Converts the example package under valgrind in a fresh folder; a memory error or a
# leak fails the run. Exits 77 (reported as skipped) when valgrind is not installed.
set -eu
quillan=$1
examples=$2
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$examples/ClockKit" "$work/"
valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
  "$quillan" "$work/ClockKit/ClockKit"
test -s "$work/ClockKit/ClockKit.bpk"
test -s "$work/ClockKit/ClockKit.cpp"
