#!/bin/bash
# Intelligibility of the voice bank as the program plays it, against espeak-ng.
#
# usage: benchmarks/voice_replies.sh [VOTRI] [WORKDIR]
#   VOTRI    the program (default build/votri); WORKDIR keeps the captures (default: a
#            temporary folder). Needs the meter in /work/shared/tools/intelligibility
#            (or $METER) and its Debian packages.
#
# For every sentence of the meter's set "replies" the program is started on a fresh
# drive C filled from data/, loads a table file whose one entry has the sentence as its
# response, recalls it (so the sentence is spoken through the word list and the sound
# card) and records what the card plays with --audio-out: one capture per sentence,
# 01.wav, 02.wav, ... Then the meter scores the captures, the simulation of
# tools/speak_sim.py and espeak-ng's own reading of the same set; the RESULT line of
# each is printed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
VOTRI=${1:-$ROOT/build/votri}
METER=${METER:-/work/shared/tools/intelligibility}
SET=$METER/sets/replies
if [ -n "${2:-}" ]; then W=$2; mkdir -p "$W"; else W=$(mktemp -d); trap 'rm -rf "$W"' EXIT; fi

mkdir -p "$W/program" "$W/simulated" "$W/espeak"
n=0
while IFS= read -r sentence; do
  [ -n "$sentence" ] || continue
  n=$((n + 1)); nn=$(printf %02d "$n")
  drive=$W/drive$nn
  rm -rf "$drive"; mkdir -p "$drive"; cp -r "$ROOT/data/compiler" "$drive/"
  printf 'SAY,%s\r\n' "$sentence" > "$drive/compiler/say.dat"
  # LOAD the table file, recall SAY (its response is spoken), leave the offer to change it.
  printf 'LOAD\nsay\nSAY\n\n' |
    "$VOTRI" --drive-c "$drive" --console stream --audio none \
      --audio-out "$W/program/$nn.wav" > "$W/program/$nn.log"
  rm -rf "$drive"
done < "$SET/sentences.txt"

/usr/bin/python3 "$ROOT/tools/speak_sim.py" "$SET/sentences.txt" "$W/simulated"
"$METER/espeak-baseline.sh" "$SET" "$W/espeak" > /dev/null

for voice in program simulated espeak; do
  echo "$voice: $(QUIET=1 "$METER/measure.sh" "$SET" "$W/$voice" | tail -1)"
done
