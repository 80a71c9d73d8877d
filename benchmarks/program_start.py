#!/usr/bin/env python3
"""What a fresh `votri` process costs before it does anything of its own: for runs that need
no terminal, window or audio device, the wall time from start to exit, the peak memory
(maximum resident set, GNU time) and the shared objects the dynamic loader maps.

    benchmarks/program_start.py [--binary build/votri] [--baseline OTHER] [--runs 30]

The runs: `votri --help`; `votri say -o FILE "I am fine thank you"`; the stream console
with --audio none, given OFF at the first prompt. Medians of the runs, taken in turns; with
--baseline, another build (main before a change, say) measured in the same turns, and the
ratios. votri runs on a drive C of its own filled with the project's voice bank.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = "I am fine thank you"


def runs(drive, wave):
    return [
        ("--help", ["--help"], None),
        ("say -o FILE", ["say", "--drive-c", drive, "-o", wave, TEXT], None),
        ("stream, OFF", ["--drive-c", drive, "--console", "stream", "--audio", "none"], b"OFF\n"),
    ]


def measure(binary, args, stdin):
    """(wall seconds, peak KiB) of one run to its end."""
    with tempfile.NamedTemporaryFile("r") as peak:
        started = time.monotonic()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name, binary, *args],
                              input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ended = time.monotonic()
        if done.returncode != 0:
            sys.exit(f"{binary} {' '.join(args)} failed with status {done.returncode}")
        return ended - started, int(peak.read().split()[-1])


def objects_mapped(binary, args, stdin):
    """The shared objects the dynamic loader maps for the run, dlopen's among them."""
    env = dict(os.environ, LD_DEBUG="files")
    done = subprocess.run([binary, *args], input=stdin, env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    return sum(1 for line in done.stderr.decode(errors="replace").splitlines()
               if "calling init:" in line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "votri"))
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=30)
    options = parser.parse_args()
    binaries = [("votri", options.binary)]
    if options.baseline:
        binaries.append(("baseline", options.baseline))

    with tempfile.TemporaryDirectory(prefix="votri-start-") as folder:
        drive = os.path.join(folder, "C")
        shutil.copytree(os.path.join(HERE, "..", "data"), drive)
        wave = os.path.join(folder, "out.wav")
        cases = runs(drive, wave)
        times = {(b, c[0]): [] for b, _ in binaries for c in cases}
        peaks = {(b, c[0]): [] for b, _ in binaries for c in cases}
        for _ in range(options.runs):
            for name, args, stdin in cases:
                for label, binary in binaries:
                    wall, peak = measure(binary, args, stdin)
                    times[label, name].append(wall * 1000)
                    peaks[label, name].append(peak)
        print(f"{options.runs} runs in turns; medians")
        print(f"{'':12} {'run':14} {'wall (ms)':>10} {'peak (KiB)':>11} {'objects':>8}")
        for name, args, stdin in cases:
            for label, binary in binaries:
                print(f"{label:12} {name:14} {statistics.median(times[label, name]):10.2f} "
                      f"{statistics.median(peaks[label, name]):11.0f} "
                      f"{objects_mapped(binary, args, stdin):8d}")
        if options.baseline:
            for name, _, _ in cases:
                wall = statistics.median(times["votri", name]) / statistics.median(times["baseline", name])
                peak = statistics.median(peaks["votri", name]) / statistics.median(peaks["baseline", name])
                print(f"votri / baseline, {name}: wall {wall:.2f}, peak {peak:.2f}")


if __name__ == "__main__":
    main()
