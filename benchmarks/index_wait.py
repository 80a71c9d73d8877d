#!/usr/bin/env python3
"""How long the first lookup waits for the word list's index after the first prompt.

    benchmarks/index_wait.py [--binary build/votri] [--entries 1000000] [--runs 10]

Runs the stream console on the drives of word_list_scale.py (word lists of 10 entries, the
installed list behind the silent words, and --entries entries) with an unknown name typed
ahead: at the prompt the program reads it at once, and the phrase that answers it is the
first lookup, which waits for the index; its words have no sound codes, so nothing plays. The time from the prompt to
the answer's first line, against the same with 10 entries (indexed at once), is the index's
time after the prompt. Gives the median (and range) of RUNS runs of each.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

from console_idle import PROMPT
from word_list_scale import (INSTALLED, LOOK_UP, PHRASE_WORDS, command, drive, installed_entries,
                             words_file)

ANSWER = b"I DONT KNOW A RESPONSE FOR"


def prompt_to_answer(argv):
    """Seconds from the first prompt on stdout to the answer's first line."""
    program = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    program.stdin.write(LOOK_UP)
    program.stdin.close()
    out = b""
    prompted = None
    while True:
        chunk = os.read(program.stdout.fileno(), 65536)
        now = time.monotonic()
        if not chunk:
            break
        out += chunk
        if prompted is None and PROMPT in out:
            prompted = now
        if ANSWER in out:
            break
    program.stdout.close()
    program.wait(timeout=60)
    if prompted is None or ANSWER not in out:
        raise SystemExit(f"no answer after the prompt: {out[-200:]!r}")
    return now - prompted


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/votri")
    parser.add_argument("--entries", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    base = installed_entries()
    root = tempfile.mkdtemp(prefix="votri-index-")
    try:
        # The installed list behind the phrase's silent words, found first.
        silent = words_file(len(PHRASE_WORDS), base)
        with open(INSTALLED, "rb") as f:
            drives = [("10 entries", drive(root, "small", words_file(10, base))),
                      (f"installed list ({len(base)} entries)",
                       drive(root, "installed", silent + f.read())),
                      (f"{args.entries} entries", drive(root, "large",
                                                        words_file(args.entries, base)))]
        medians = []
        for name, path in drives:
            times = [prompt_to_answer(command(binary, path)) * 1000 for _ in range(args.runs)]
            medians.append(statistics.median(times))
            print(f"prompt to answer, {name}: median {medians[-1]:.1f} ms "
                  f"({min(times):.1f} to {max(times):.1f})")
        for (name, _), median in zip(drives[1:], medians[1:]):
            print(f"the index's time after the prompt, {name}: {median - medians[0]:.1f} ms")
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
