#!/usr/bin/env bash
# Measures scripts/run as a newcomer meets it: in a fresh Debian 12 root (debootstrap,
# minbase) it installs what scripts/run installs, builds and starts the program up to its
# first prompt. Prints the packages the root gained (counted by dpkg), the download, the
# disk the root grew by, and the seconds from scripts/run to the prompt.
#
#   benchmarks/clean_root_run.sh [--commit REV] [--cache DIR] [--cores N] [--keep]
#                                [--packages-out FILE]
#
# Needs root (debootstrap, chroot). The fresh root is kept as DIR/minbase.tar (default
# ~/.cache/votri-clean-root) so that later runs start from the same root without the
# debootstrap. --commit measures another revision's scripts/run (default HEAD); --cores
# gives the build that many cores (default 6), so that figures compare across machines;
# --packages-out writes the names of the packages the run installed to FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

commit=HEAD
cache="${XDG_CACHE_HOME:-$HOME/.cache}/votri-clean-root"
keep=false
cores=6
packages_out=
while [ $# -gt 0 ]; do
  case "$1" in
    --commit) commit="$2"; shift 2 ;;
    --cache) cache="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --keep) keep=true; shift ;;
    --packages-out) packages_out="$2"; shift 2 ;;
    *) echo "usage: $0 [--commit REV] [--cache DIR] [--cores N] [--keep] [--packages-out FILE]" >&2
       exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap and chroot)" >&2; exit 1; }

# Debian's mirror as apt is configured here, else the default one.
mirror=$(grep -rhE '^(URIs:|deb) ' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
           grep -oE 'https?://[^ ]+/debian/?( |$)' | head -n1 | tr -d ' ' || true)
mirror=${mirror:-http://deb.debian.org/debian}

mkdir -p "$cache"
if [ ! -s "$cache/minbase.tar" ]; then
  fresh=$(mktemp -d)
  debootstrap --variant=minbase bookworm "$fresh" "$mirror" >&2
  tar -C "$fresh" -cf "$cache/minbase.tar.part" .
  mv "$cache/minbase.tar.part" "$cache/minbase.tar"
  rm -rf "$fresh"
fi

root=$(mktemp -d /var/tmp/votri-root.XXXXXX)
cleanup() {
  for m in dev/pts dev proc sys; do umount -l "$root/$m" 2>/dev/null || true; done
  if $keep; then echo "root kept in $root" >&2; else rm -rf "$root"; fi
}
trap cleanup EXIT
tar -C "$root" -xf "$cache/minbase.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t sysfs sys "$root/sys"
mkdir -p "$root/src/votri"
git archive "$commit" | tar -x -C "$root/src/votri"

installed() { chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | sed -n 's/^ii *//p'; }
packages() { installed | wc -l; }
disk_kib() { du -sxk --exclude=./src --exclude=./proc --exclude=./sys --exclude=./dev "$root" | cut -f1; }

installed | sort >"$root/packages.before"
before_packages=$(packages)
before_disk=$(disk_kib)
start=$(date +%s.%N)
# The input is empty: the program shows its first prompt and ends.
taskset -c "0-$((cores - 1))" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb \
  /bin/bash -c 'cd /src/votri && scripts/run --console stream --audio none </dev/null' \
  >"$root/run.out" 2>"$root/run.err" || { cat "$root/run.err" >&2; exit 1; }
end=$(date +%s.%N)
grep -q 'Name/Help/Dump/Sort/Load/Save/Analyse/Stop?' "$root/run.out" ||
  { echo "no prompt in the output" >&2; cat "$root/run.out" "$root/run.err" >&2; exit 1; }
after_packages=$(packages)
if [ -n "$packages_out" ]; then
  installed | sort | comm -13 "$root/packages.before" - >"$packages_out"
fi
after_disk=$(disk_kib)
download_kib=$(du -sk "$root/var/cache/apt/archives" | cut -f1)

printf 'commit          %s\n' "$(git rev-parse --short "$commit")"
printf 'packages        %d installed (%d before, %d after)\n' \
  $((after_packages - before_packages)) "$before_packages" "$after_packages"
printf 'download        %d MiB\n' $((download_kib / 1024))
printf 'disk            %d MiB more, %d MiB without the downloaded packages (build/ excluded)\n' \
  $(((after_disk - before_disk) / 1024)) $(((after_disk - before_disk - download_kib) / 1024))
awk -v s="$start" -v e="$end" 'BEGIN { printf "to the prompt   %.0f s\n", e - s }'
