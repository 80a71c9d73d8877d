#!/bin/bash
# Intelligibility of the voice bank as the program plays it, beside espeak-ng and flite.
#
# usage: benchmarks/voice_replies.sh [VOTRI] [WORKDIR]
#   VOTRI    the program (default build/votri); WORKDIR keeps the captures (default: a
#            temporary folder). Needs the meter in /work/shared/tools/intelligibility
#            (or $METER) and its Debian packages; flite for its row.
#
# Two sets of sentences: the meter's set "replies" and benchmarks/general (ordinary
# sentences from the general vocabulary). For every sentence the program is started on a
# fresh drive C filled from data/, loads a table file whose one entry has the sentence as
# its response, recalls it (so the sentence is spoken through the word list and the sound
# card) and records what the card plays with --audio-out: one capture per sentence,
# 01.wav, 02.wav, ... espeak-ng and flite's kal16 voice read the same sentences in the
# same medium (8-bit 11025 Hz played at 12658/s). The meter scores all three; for each
# set the RESULT line of each voice is printed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
VOTRI=${1:-$ROOT/build/votri}
METER=${METER:-/work/shared/tools/intelligibility}
if [ -n "${2:-}" ]; then W=$2; mkdir -p "$W"; else W=$(mktemp -d); trap 'rm -rf "$W"' EXIT; fi

# Speaks every sentence of SET through the program into OUT/nn.wav.
program_reads() {
  local set=$1 out=$2 n=0 nn drive sentence
  mkdir -p "$out"
  while IFS= read -r sentence; do
    [ -n "$sentence" ] || continue
    n=$((n + 1)); nn=$(printf %02d "$n")
    drive=$W/drive
    rm -rf "$drive"; mkdir -p "$drive"; cp -r "$ROOT/data/compiler" "$drive/"
    printf 'SAY,%s\r\n' "$sentence" > "$drive/compiler/say.dat"
    # LOAD the table file, recall SAY (its response is spoken), leave the offer to change it.
    printf 'LOAD\nsay\nSAY\n\n' |
      "$VOTRI" --drive-c "$drive" --console stream --audio none \
        --audio-out "$out/$nn.wav" > "$out/$nn.log"
    rm -rf "$drive"
  done < "$set/sentences.txt"
}

for set in "$METER/sets/replies" "$ROOT/benchmarks/general"; do
  name=$(basename "$set")
  voices=(program espeak-ng)
  program_reads "$set" "$W/$name/program"
  "$METER/espeak-baseline.sh" "$set" "$W/$name/espeak-ng" > /dev/null
  if command -v flite > /dev/null; then
    "$METER/flite-baseline.sh" "$set" "$W/$name/flite-kal16" > /dev/null
    voices+=(flite-kal16)
  fi
  for voice in "${voices[@]}"; do
    printf '%-8s %-12s %s\n' "$name" "$voice:" \
      "$(QUIET=1 "$METER/measure.sh" "$set" "$W/$name/$voice" | tail -1)"
  done
done
