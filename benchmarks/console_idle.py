#!/usr/bin/env python3
"""How much the consoles cost while the program waits, and how fast it starts.

    benchmarks/console_idle.py [--binary build/votri] [--seconds 10] [--drive-c DIR]

Measures, from the process's own CPU time in /proc/PID/stat:
  - the stream console waiting at the menu prompt, and at the key pause of HELP;
  - the terminal console (in a detached tmux session) at the same two waits;
each must stay below 1% of one core. Then hyperfine times the stream console from start to
its first prompt (the input is empty, so the program ends right there): below 50 ms.
Without --drive-c the program runs on a drive of the script's own, whose word list spells
the words of HELP's sentence with no sound codes (nothing to play, nothing to teach). Exits 1
when a figure is over its limit. Build the program in Release first.
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

PROMPT = b"Name/Help/Dump/Sort/Load/Save/Analyse/Stop? "
PAUSE = b"Press (almost) any key to continue..."
TICKS = os.sysconf("SC_CLK_TCK")
HELP_SENTENCE = "JUST CHAT WITH ME OR TYPE STOP THEN EXIT TO END"


def silent_drive():
    root = tempfile.mkdtemp(prefix="votri-bench-")
    words = "".join(f'"{w}",\r\n' for w in sorted(set(HELP_SENTENCE.split())) + ["[LONGPAUSE]"])
    for folder in ("compiler", "compiler/SPKFILES"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, folder, "Words.dat"), "w", newline="") as f:
            f.write(words)
    return root


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def idle_share(pid, seconds):
    start = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - start) / seconds


def wait_until(condition, what, limit=15):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    sys.exit(f"timed out waiting for {what}")


def stream_waits(command, seconds):
    out = tempfile.TemporaryFile()
    program = subprocess.Popen(command + ["--console", "stream"], stdin=subprocess.PIPE,
                               stdout=out)

    def shown():
        out.seek(0)
        return out.read()

    wait_until(lambda: shown().endswith(PROMPT), "the stream's prompt")
    at_prompt = idle_share(program.pid, seconds)
    program.stdin.write(b"HELP\n")
    program.stdin.flush()
    wait_until(lambda: shown().rstrip().endswith(PAUSE), "the stream's key pause")
    at_pause = idle_share(program.pid, seconds)
    program.stdin.close()
    program.wait(timeout=30)
    return at_prompt, at_pause


def terminal_waits(command, seconds):
    tmux = ["tmux", "-u", "-f", "/dev/null", "-L", f"votri-bench-{os.getpid()}"]
    subprocess.run(tmux + ["new-session", "-d", "-x", "100", "-y", "35",
                           shlex.join(command + ["--console", "terminal"])], check=True)
    try:
        def screen():
            return subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True).stdout

        wait_until(lambda: PROMPT.rstrip() in screen(), "the terminal's prompt")
        pid = int(subprocess.run(tmux + ["list-panes", "-F", "#{pane_pid}"],
                                 capture_output=True, check=True).stdout)
        at_prompt = idle_share(pid, seconds)
        subprocess.run(tmux + ["send-keys", "HELP", "Enter"], check=True)
        wait_until(lambda: PAUSE in screen(), "the terminal's key pause")
        at_pause = idle_share(pid, seconds)
        return at_prompt, at_pause
    finally:
        subprocess.run(tmux + ["kill-server"])


def start_up(command):
    with tempfile.NamedTemporaryFile(suffix=".json") as result:
        # hyperfine subtracts the time its shell takes to start.
        subprocess.run(["hyperfine", "--warmup", "3", "--runs", "30", "--export-json",
                        result.name,
                        shlex.join(command + ["--console", "stream"]) + " </dev/null >/dev/null"],
                       check=True, stdout=subprocess.DEVNULL)
        return json.load(open(result.name))["results"][0]["mean"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/votri")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--drive-c")
    args = parser.parse_args()
    drive = args.drive_c or silent_drive()
    command = [os.path.abspath(args.binary), "--drive-c", drive, "--audio", "none"]

    failed = False

    def report(what, value, limit, unit):
        nonlocal failed
        over = value >= limit
        failed |= over
        print(f"{what:<44} {value:8.3f} {unit}  (limit {limit} {unit}){'  OVER' if over else ''}")

    for name, measure in (("stream", stream_waits), ("terminal", terminal_waits)):
        at_prompt, at_pause = measure(command, args.seconds)
        report(f"{name} console, CPU at the prompt", at_prompt * 100, 1, "%")
        report(f"{name} console, CPU at the key pause", at_pause * 100, 1, "%")
    report("stream console, start-up to the first prompt", start_up(command) * 1000, 50, "ms")
    if not args.drive_c:
        shutil.rmtree(drive)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
