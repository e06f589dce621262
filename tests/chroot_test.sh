#!/usr/bin/env bash
# Converts a package with the static program in a chroot that holds nothing but the
# program, its template and the package: no /proc, no libraries, no locale data. The
# program then finds its folder by the path it was started by, here a relative one and a
# link. The project file must equal the one a run outside makes. Exits 77 (reported as
# skipped) when no chroot can be made here: neither root nor a user namespace.
set -eu
quillan=$1
template=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root/opt/quillan" "$root/pkg" "$work/outside"
cp "$quillan" "$root/opt/quillan/quillan"
cp "$template" "$root/opt/quillan/defpackage.bpt"
ln -s opt/quillan/quillan "$root/q"
printf 'package P;\r\nrequires\r\n  vcl;\r\ncontains\r\n  A in '"'"'src\\A.pas'"'"';\r\nend.\r\n' \
  > "$root/pkg/P.dpk"
cp "$root/pkg/P.dpk" "$work/outside/P.dpk"

if chroot "$root" /opt/quillan/quillan --version >/dev/null 2>&1; then
  enter=(chroot "$root")
elif unshare --user --map-root-user chroot "$root" /opt/quillan/quillan --version \
    >/dev/null 2>&1; then
  enter=(unshare --user --map-root-user chroot "$root")
else
  echo "SKIPPED: no chroot can be made here (not root, no user namespaces)"
  exit 77
fi
if [ -e "$root/proc" ]; then
  echo "the chroot holds /proc"
  exit 1
fi

"$quillan" "$work/outside/P" >/dev/null
# chroot starts the program in the new root folder; both paths are relative to it, and
# ./q is a link.
for program in opt/quillan/quillan ./q; do
  rm -f "$root/pkg/P.bpk" "$root/pkg/P.cpp"
  output=$("${enter[@]}" "$program" pkg/P 2>&1) || {
    echo "$program failed in the chroot:"
    echo "$output"
    exit 1
  }
  case $output in
    *"Files pkg/P.bpk && pkg/P.cpp created."*) ;;
    *) echo "$program in the chroot printed:"; echo "$output"; exit 1 ;;
  esac
  cmp "$root/pkg/P.bpk" "$work/outside/P.bpk"
  test -s "$root/pkg/P.cpp"
  echo "$program converts in a chroot without /proc"
done
