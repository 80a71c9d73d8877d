#!/usr/bin/env python3
"""What the window console takes of a core while a phrase plays, beside the stream console.

    benchmarks/phrase_cpu.py [--binary build/votri] [--seconds 6]

Runs the program on a copy of the project's voice bank, its sound on SDL's disk driver (which
plays in real time, into /dev/null): in its window on an Xvfb of its own, then in the stream
console. At the menu prompt each is given a statement of 24 words the list knows, which it
speaks back with the sentences around it (about ten seconds); the process's CPU time over
SECONDS of that phrase, from /proc/PID/stat, gives its share of one core. Needs Xvfb and
xdotool; build the program in Release or RelWithDebInfo.
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import time

from console_idle import PROMPT, cpu_seconds, wait_until
from window_memory import start_x, xdotool

STATEMENT = " ".join(["WHAT IS YOUR NAME"] * 6)
ANSWER_PROMPT = b"Continue.? "
SETTLE = 0.5  # seconds after Enter before the measure: the phrase has begun


def voice_bank_drive():
    root = tempfile.mkdtemp(prefix="votri-bench-")
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    shutil.copytree(data, root, dirs_exist_ok=True)
    return root


def share_while_speaking(pid, seconds):
    time.sleep(SETTLE)
    start = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - start) / seconds


def window_share(command, env, seconds):
    program = subprocess.Popen(command + ["--console", "window"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = []

        def shown():
            window[:] = xdotool(env, "search", "--pid", str(program.pid),
                                "--name", "^VOTRI").split()
            return bool(window)

        wait_until(shown, "the window")
        time.sleep(1)  # the first frame drawn, the prompt waiting
        xdotool(env, "windowactivate", "--sync", window[0], "type", "--delay", "2", STATEMENT)
        xdotool(env, "key", "Return")
        return share_while_speaking(program.pid, seconds)
    finally:
        program.terminate()
        program.wait(timeout=30)


def stream_share(command, env, seconds):
    out = tempfile.TemporaryFile()
    program = subprocess.Popen(command + ["--console", "stream"], env=env,
                               stdin=subprocess.PIPE, stdout=out, stderr=subprocess.DEVNULL)
    try:
        def shown():
            out.seek(0)
            return out.read().endswith(PROMPT)

        wait_until(shown, "the stream's prompt")
        program.stdin.write(STATEMENT.encode() + b"\n")
        program.stdin.flush()
        typed = time.monotonic()
        share = share_while_speaking(program.pid, seconds)

        def answered():
            out.seek(0)
            return out.read().endswith(ANSWER_PROMPT)

        wait_until(answered, "the prompt after the phrase", limit=60)
        return share, time.monotonic() - typed
    finally:
        program.terminate()
        program.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/votri")
    parser.add_argument("--seconds", type=float, default=6)
    args = parser.parse_args()
    drive = voice_bank_drive()
    command = [os.path.abspath(args.binary), "--drive-c", drive, "--audio", "device"]
    server, manager, env = start_x()
    # SDL's output, whatever PulseAudio server the user has: none answers at that address.
    env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null",
               PULSE_SERVER="unix:/nonexistent/votri-bench/native")
    try:
        window = window_share(command, env, args.seconds)
    finally:
        for process in (manager, server):
            if process:
                process.terminate()
                process.wait(timeout=30)
    stream, spoken = stream_share(command, env, args.seconds)
    shutil.rmtree(drive)
    print(f"window console, CPU while a phrase plays: {window * 100:6.2f} % of a core")
    print(f"stream console, CPU while a phrase plays: {stream * 100:6.2f} % of a core")
    print(f"(the phrase took {spoken:.1f} s in the stream console; measured from {SETTLE} s "
          f"after Enter for {args.seconds} s)")


if __name__ == "__main__":
    main()
