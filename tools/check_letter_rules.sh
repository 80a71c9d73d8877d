#!/bin/bash
# Learns the letter-to-sound rules again from data/compiler/Words.dat into a temporary
# folder and compares the rules and their report with those in data/, byte for byte.
#
# usage: tools/check_letter_rules.sh
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$ROOT/tools/learn_letter_rules.py" "$ROOT/data/compiler/Words.dat" \
  "$out/letter_rules.txt" "$out/letter_rules_report.txt" > /dev/null
for file in letter_rules.txt letter_rules_report.txt; do
  if ! cmp -s "$ROOT/data/$file" "$out/$file"; then
    echo "data/$file differs from what tools/learn_letter_rules.py makes of the word list" >&2
    exit 1
  fi
done
echo "the letter-to-sound rules relearn byte for byte"
