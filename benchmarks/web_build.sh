#!/usr/bin/env bash
# The WebAssembly build's figures: a clean build with JOBS jobs (default 2, as on a small CI
# machine) in a scratch folder, the size of dist/node/votri.js (raw and gzip -9), the Node
# program's start-up to its first prompt beside the native one's (hyperfine), and its CPU
# time while it waits at the prompt for 3 s. Run after scripts/web --build and the native
# build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

emcmake cmake -S . -B "$scratch/build" -DVOTRI_HOST=web -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1
/usr/bin/time -f "clean web build, $jobs jobs: %e s wall, %U s user" \
  cmake --build "$scratch/build" -j"$jobs" >/dev/null 2>"$scratch/time"
tail -1 "$scratch/time"

node_program=dist/node/votri.js
echo "dist/node/votri.js: $(stat -c %s $node_program) bytes, $(gzip -9c $node_program | wc -c) gzipped"

cp -r data "$scratch/drive"
hyperfine --warmup 2 --runs 10 \
  "build/votri --drive-c $scratch/drive --audio none --console stream < /dev/null" \
  "node $node_program --drive-c $scratch/drive --audio none --console stream < /dev/null"

# At the prompt: the input stays open and empty, so the program waits for its first key.
sleep 6 | node $node_program --drive-c "$scratch/drive" --audio none >/dev/null &
sleep 2
pid=$(pgrep -n -f "node $node_program --drive-c $scratch/drive")
before=$(awk '{print $14 + $15}' /proc/"$pid"/stat)
sleep 3
after=$(awk '{print $14 + $15}' /proc/"$pid"/stat)
echo "Node at the prompt: $((after - before)) clock ticks of CPU in 3 s"
wait
