#!/bin/bash
# Checks that an ELF program was built with Debian's hardening flags: position-independent
# (-pie), read-only relocations bound at start-up (-z relro, -z now), the stack protector
# (-fstack-protector-strong) and fortified library calls (-D_FORTIFY_SOURCE=2). Names every
# one that is missing and exits 1 then.
#
# With --no-fortify the last is left out: for a module whose code makes no call that
# fortifying can check.
#
# usage: tools/check_hardening.sh [--no-fortify] PROGRAM
set -euo pipefail
fortify=1
if [ "${1:-}" = --no-fortify ]; then fortify=0; shift; fi
program=${1:?usage: tools/check_hardening.sh [--no-fortify] PROGRAM}

header=$(readelf --file-header --wide "$program")
segments=$(readelf --program-headers --wide "$program")
dynamic=$(readelf --dynamic --wide "$program")
symbols=$(readelf --dyn-syms --wide "$program")

missing=()
grep -q 'Type: *DYN' <<<"$header" || missing+=("PIE (-pie)")
grep -q 'GNU_RELRO' <<<"$segments" || missing+=("RELRO (-z relro)")
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || missing+=("BIND_NOW (-z now)")
grep -q ' __stack_chk_fail' <<<"$symbols" || missing+=("stack protector (-fstack-protector-strong)")
[ $fortify = 0 ] || grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<<"$(grep -v ' __stack_chk_fail' <<<"$symbols")" ||
  missing+=("FORTIFY (-D_FORTIFY_SOURCE=2)")

if [ ${#missing[@]} -gt 0 ]; then
  for flag in "${missing[@]}"; do echo "$program: not hardened: $flag" >&2; done
  exit 1
fi
echo "$program: hardened (PIE, RELRO, BIND_NOW, stack protector$([ $fortify = 0 ] || echo ', FORTIFY'))"
