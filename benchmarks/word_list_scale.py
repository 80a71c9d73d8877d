#!/usr/bin/env python3
"""Start-up time and memory against the size of the word list.

    benchmarks/word_list_scale.py [--binary build/votri] [--entries 1000000]

Runs the stream console on three drives of the script's own, their word lists 10 entries,
the installed list (data/compiler/Words.dat) and --entries entries, and gives, all measured
in this one run:
  - start-up to the first prompt (hyperfine, the input empty) with the installed list and
    with the large one, each against start-up with 10 entries: at most 2.0x and 6.0x;
  - the peak memory of start-up and a first lookup (which waits for the index) with the
    large list, above the same with 10 entries, in bytes per entry: at most 40;
  - the peak memory of a run that teaches a word and so reloads the large list, above the
    peak of start-up alone, in bytes per entry: at most 40 again.
The large list holds the installed words again and again with letters added, with their
sound codes. The words of the phrase that asks for a word come first and say nothing, so
no sound file is needed. Exits 1 when a figure is over its limit. Build in Release first.
"""
import argparse
import json
import os
import shlex
import shutil
import string
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INSTALLED = os.path.join(SOURCE, "data", "compiler", "Words.dat")
# What the program says around an unknown name: its words, silent, come first in every list.
PHRASE_WORDS = ["I", "DONT", "KNOW", "A", "RESPONSE", "FOR", "[LONGPAUSE]", "TYPE", "OR",
                "PRESS", "ENTER", "TO", "CONTINUE"]
# An unknown name typed at the menu prompt: the words around it are looked up, so the
# list's index is complete, and the input ends where the program asks for its codes.
LOOK_UP = b"zork\n"
# The same name taught with no codes, then the end of input.
TEACH_ONE_WORD = b"zork\n\nY\n\n"


def installed_entries():
    with open(INSTALLED, "rb") as f:
        return [line.split(b",", 1) for line in f.read().split(b"\r\n") if line]


def letters(n):
    text = ""
    while n:
        n, digit = divmod(n - 1, 26)
        text = string.ascii_uppercase[digit] + text
    return text.encode()


def words_file(count, base):
    lines = [w.encode() + b",\r\n" for w in PHRASE_WORDS][:count]
    for i in range(count - len(lines)):
        word, codes = base[i % len(base)]
        lines.append(word + letters(i // len(base)) + b"," + codes + b"\r\n")
    return b"".join(lines)


def drive(root, name, words):
    path = os.path.join(root, name)
    for folder in ("compiler", "compiler/SPKFILES"):
        os.makedirs(os.path.join(path, folder))
        with open(os.path.join(path, folder, "Words.dat"), "wb") as f:
            f.write(words)
    return path


def command(binary, path):
    return [binary, "--drive-c", path, "--console", "stream", "--audio", "none"]


def start_up_seconds(commands):
    with tempfile.NamedTemporaryFile(suffix=".json") as result:
        subprocess.run(["hyperfine", "-N", "--warmup", "3", "--runs", "30", "--export-json",
                        result.name] +
                       [shlex.join(c) for c in commands],
                       check=True, stdout=subprocess.DEVNULL)
        return [r["mean"] for r in json.load(open(result.name))["results"]]


# GNU time measures the peak, from a process of its own: a child of this script would
# start with the script's own peak as its own.
def peak_of_run(argv, stdin, taught_file=None):
    """The peak resident size of a run of argv, in bytes (the smallest of three runs)."""
    peaks = []
    with tempfile.NamedTemporaryFile() as result:
        for _ in range(3):
            size = os.path.getsize(taught_file) if taught_file else 0
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", result.name] + argv, input=stdin,
                           stdout=subprocess.DEVNULL, check=True)
            peaks.append(int(open(result.name).read().split()[-1]) * 1024)
            if taught_file:
                os.truncate(taught_file, size)
    return min(peaks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/votri")
    parser.add_argument("--entries", type=int, default=1_000_000)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    base = installed_entries()
    root = tempfile.mkdtemp(prefix="votri-scale-")
    try:
        small = drive(root, "small", words_file(10, base))
        with open(INSTALLED, "rb") as f:
            installed = drive(root, "installed", f.read())
        large = drive(root, "large", words_file(args.entries, base))

        failed = False

        def report(what, value, limit, unit):
            nonlocal failed
            over = value > limit
            failed |= over
            print(f"{what:<58} {value:8.2f} {unit}  (limit {limit} {unit}){'  OVER' if over else ''}")

        times = start_up_seconds([command(binary, d) for d in (small, installed, large)])
        print(f"start-up to the first prompt, 10 entries: {times[0] * 1000:.1f} ms, "
              f"installed list ({len(base)} entries): {times[1] * 1000:.1f} ms, "
              f"{args.entries} entries: {times[2] * 1000:.1f} ms")
        report("start-up, installed list against 10 entries", times[1] / times[0], 2.0, "x")
        report(f"start-up, {args.entries} entries against 10 entries", times[2] / times[0], 6.0, "x")

        at_start_small = peak_of_run(command(binary, small), LOOK_UP)
        at_start = peak_of_run(command(binary, large), LOOK_UP)
        taught = os.path.join(large, "compiler", "SPKFILES", "Words.dat")
        with_reload = peak_of_run(command(binary, large), TEACH_ONE_WORD, taught)
        print(f"peak memory, 10 entries: {at_start_small / 1e6:.1f} MB, {args.entries} entries: "
              f"{at_start / 1e6:.1f} MB, with a reload: {with_reload / 1e6:.1f} MB")
        report("peak memory at start-up, bytes per entry above 10 entries",
               (at_start - at_start_small) / args.entries, 40, "B")
        report("peak memory of a reload, bytes per entry above start-up",
               (with_reload - at_start) / args.entries, 40, "B")
    finally:
        shutil.rmtree(root)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
