#!/usr/bin/env python3
"""`votri say` beside espeak-ng, in one run, on a private PulseAudio server of the script's
own (its null sink's monitor recorded with parec).

    benchmarks/say_vs_espeak.py [--binary build/votri] [--runs 15]

For the same text, in turns, a fresh process of each (and of `votri say` on a drive whose
word list holds only the text's words, to show what the installed list costs):
  - process start to the first heard sample (votri say TEXT, espeak-ng TEXT);
  - CPU time (user + system) and peak memory (maximum resident set) of the utterance;
  - to a file, a long text (60 sentences of benchmarks/general, one a line) in one WAV:
    votri say -o FILE against espeak-ng -w FILE, wall-clock time.
Medians of the runs, and the ratios. votri runs on a drive C of its own filled with the
project's voice bank. Run it on an otherwise quiet machine, the program built in Release or
RelWithDebInfo.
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
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import private_pulse  # noqa: E402

TEXT = "I am fine thank you"
SENTENCES = 60


def run(argv, env, stdin=None):
    """Runs the command to its end: (start time, end time, CPU seconds, peak KiB). GNU time
    starts it, so that the peak is the command's own and not that of this script, which a
    child shares until it starts the command."""
    with tempfile.NamedTemporaryFile("r") as peak:
        started = time.monotonic()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name, *argv],
                                   env=env, stdin=subprocess.PIPE if stdin else None,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if stdin:
            process.stdin.write(stdin)
            process.stdin.close()
        _, status, usage = os.wait4(process.pid, 0)
        ended = time.monotonic()
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{argv[0]} failed with status {os.waitstatus_to_exitcode(status)}")
        return started, ended, usage.ru_utime + usage.ru_stime, int(peak.read().split()[-1])


def small_drive(folder, bank):
    """A drive whose word list holds only the entries of TEXT's words and the pause word,
    as the installed list spells them."""
    drive = os.path.join(folder, "small")
    shutil.copytree(bank, os.path.join(drive, "compiler"))
    wanted = set(TEXT.upper().split()) | {"[LONGPAUSE]"}
    with open(os.path.join(bank, "Words.dat"), "rb") as f:
        entries = f.read().split(b"\r\n")
    kept, seen = [], set()
    for entry in entries:
        word = entry.split(b",", 1)[0].decode("latin-1")
        if word in wanted and word not in seen:
            seen.add(word)
            kept.append(entry)
    for name in ("Words.dat", os.path.join("SPKFILES", "Words.dat")):
        with open(os.path.join(drive, "compiler", name), "wb") as f:
            f.write(b"\r\n".join(kept) + b"\r\n")
    return drive


def first_heard(recorder, since, limit=5.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        heard = recorder.sound_times(since)
        if heard:
            return heard[0]
        time.sleep(0.01)
    sys.exit("nothing was heard")


def long_text():
    with open(os.path.join(HERE, "general", "sentences.txt")) as f:
        lines = [line.strip() for line in f if line.strip()]
    return "\n".join((lines * 2)[:SENTENCES]) + "\n"


def median_ms(values):
    return statistics.median(values) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "votri"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    if not private_pulse.available() or not shutil.which("espeak-ng") \
            or not os.access("/usr/bin/time", os.X_OK):
        sys.exit("needs pulseaudio, parec, espeak-ng and GNU time")
    folder = tempfile.mkdtemp(prefix="votri-say-bench-")
    try:
        drive = os.path.join(folder, "C")
        shutil.copytree(os.path.join(HERE, "..", "data", "compiler"),
                        os.path.join(drive, "compiler"))
        small = small_drive(folder, os.path.join(drive, "compiler"))
        commands = {"votri say": [args.binary, "say", "--drive-c", drive, TEXT],
                    "espeak-ng": ["espeak-ng", TEXT],
                    "small list": [args.binary, "say", "--drive-c", small, TEXT]}
        figures = {name: {"heard": [], "cpu": [], "memory": []} for name in commands}
        with private_pulse.PrivatePulse() as pulse:
            recorder = private_pulse.Recorder(pulse)
            try:
                for _ in range(args.runs):
                    for name, argv in commands.items():
                        started, ended, cpu, memory = run(argv, pulse.env)
                        figures[name]["heard"].append(first_heard(recorder, started) - started)
                        figures[name]["cpu"].append(cpu)
                        figures[name]["memory"].append(memory)
                        time.sleep(0.3)  # the sink rests between utterances
            finally:
                recorder.close()
        text = long_text().encode()
        out = os.path.join(folder, "out.wav")
        files = {"votri say": ([args.binary, "say", "--drive-c", drive, "-o", out], text),
                 "espeak-ng": (["espeak-ng", "-w", out, "--stdin"], text)}
        to_file = {name: [] for name in files}
        for _ in range(max(3, args.runs // 3)):
            for name, (argv, stdin) in files.items():
                started, ended, _, _ = run(argv, dict(os.environ), stdin)
                to_file[name].append(ended - started)
        print(f"text: {TEXT!r}, {args.runs} runs in turns; medians")
        print(f"{'':12} {'heard (ms)':>11} {'CPU (ms)':>9} {'peak (KiB)':>11} "
              f"{'60 sentences to a file (ms)':>28}")
        for name in commands:
            f = figures[name]
            file_time = f"{median_ms(to_file[name]):28.1f}" if name in to_file else ""
            print(f"{name:12} {median_ms(f['heard']):11.1f} {median_ms(f['cpu']):9.1f} "
                  f"{statistics.median(f['memory']):11.0f} {file_time}")
        v, e = figures["votri say"], figures["espeak-ng"]
        print("votri say / espeak-ng: heard %.2f, CPU %.2f, memory %.2f, to a file %.3f" % (
            statistics.median(v["heard"]) / statistics.median(e["heard"]),
            statistics.median(v["cpu"]) / statistics.median(e["cpu"]),
            statistics.median(v["memory"]) / statistics.median(e["memory"]),
            statistics.median(to_file["votri say"]) / statistics.median(to_file["espeak-ng"])))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
