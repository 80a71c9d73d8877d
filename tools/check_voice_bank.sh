#!/bin/bash
# Regenerates the voice bank into a temporary folder and compares it with data/, byte for
# byte. Exits 77 (skipped) when the generator's tools are not installed: the program and
# its other tests need none of them.
#
# usage: tools/check_voice_bank.sh
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

missing=()
[ -x /usr/bin/python3 ] || missing+=(python3)
command -v sox > /dev/null || missing+=(sox)
[ -f /usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict ] || missing+=(pocketsphinx-en-us)
libraries=$(/sbin/ldconfig -p)
for library in libflite.so.1 libflite_cmu_us_kal16.so.1 libespeak-ng.so.1; do
  [[ $libraries == *"$library "* ]] || missing+=("$library")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: the voice bank's tools are not installed (${missing[*]})"
  exit 77
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
/usr/bin/python3 "$ROOT/tools/make_voice_bank.py" "$out"
# Every file the generator writes is committed as it is, and data/compiler has no other.
if diff -r -q "$ROOT/data/compiler" "$out/compiler"; then
  echo "the voice bank regenerates byte for byte"
else
  echo "the voice bank in data/ differs from what tools/make_voice_bank.py makes" >&2
  exit 1
fi
