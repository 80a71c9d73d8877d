#!/usr/bin/env bash
# scripts/run in a fresh Debian 12 root (debootstrap, minbase): it installs what the
# program needs and none of what only the tests, the fuzzing or the package need, builds,
# and reaches the first prompt. Heavy (a root, downloads, a build): it runs in CI, or where
# VOTRI_CLEAN_ROOT=1; it needs root (or sudo) and debootstrap, and is skipped (77) otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${CI:-}" ] && [ "${VOTRI_CLEAN_ROOT:-}" != 1 ]; then
  echo "skipped: set VOTRI_CLEAN_ROOT=1 to run it outside CI"; exit 77
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)
if ! "${as_root[@]}" true 2>/dev/null || ! PATH=$PATH:/usr/sbin command -v debootstrap >/dev/null; then
  echo "skipped: needs root (or sudo) and debootstrap"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The working tree as it is, committed or not, is what scripts/run builds.
git stash create >"$work/rev" || true
rev=$(cat "$work/rev"); rev=${rev:-HEAD}
"${as_root[@]}" env PATH="$PATH:/usr/sbin:/sbin" benchmarks/clean_root_run.sh --commit "$rev" --packages-out "$work/installed"
source scripts/lib/packages.sh
status=0
for p in "${run_packages[@]}"; do
  grep -qx "$p" "$work/installed" || { echo "not installed: $p"; status=1; }
done
# python3 comes with libsdl2-dev (its GLib tools need it).
for p in "${test_packages[@]}"; do
  [ "$p" != python3 ] || continue
  if grep -qx "$p" "$work/installed"; then
    echo "installed though only the tests need it: $p"
    status=1
  fi
done
exit $status
