#!/usr/bin/env python3
"""The instructions the program's own thread spends on each entry of the word list it loads.

    benchmarks/load_instructions.py [--binary build/votri]

Runs the stream console to its first prompt (the input empty) under callgrind, each thread
counted apart, on the drives of word_list_scale.py with 10 entries and with the installed
list, and gives the main thread's instructions (Ir) of each run and their difference per
entry: what reading and storing an entry costs the thread the prompt waits for (the
index's thread is counted apart). Needs valgrind.
"""
import argparse
import glob
import os
import shutil
import subprocess
import tempfile

from word_list_scale import INSTALLED, command, drive, installed_entries, words_file


def main_thread_instructions(argv, folder):
    out = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes",
                    f"--callgrind-out-file={out}"] + argv,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    files = sorted(glob.glob(out + "-*"))  # one a thread, the main thread first
    with open(files[0]) as counts:
        for line in counts:
            if line.startswith("summary:") or line.startswith("totals:"):
                instructions = int(line.split()[1])
    for name in files:
        os.remove(name)
    return instructions


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/votri")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    base = installed_entries()
    root = tempfile.mkdtemp(prefix="votri-callgrind-")
    try:
        small = drive(root, "small", words_file(10, base))
        with open(INSTALLED, "rb") as f:
            installed = drive(root, "installed", f.read())
        few = main_thread_instructions(command(binary, small), root)
        many = main_thread_instructions(command(binary, installed), root)
        print(f"main thread to the first prompt, 10 entries: {few:,} instructions; "
              f"installed list ({len(base)} entries): {many:,}")
        print(f"instructions an entry: {(many - few) / (len(base) - 10):.0f}")
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    main()
