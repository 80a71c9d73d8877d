#!/usr/bin/env python3
"""What the window console takes in memory and threads, beside the stream console.

    benchmarks/window_memory.py [--binary build/votri] [--drive-c DIR]

Starts an Xvfb of its own (1280x1024, with openbox when it is installed, so that full screen
works), runs the program in its window at the menu prompt and reads VmRSS, VmHWM (the peak)
and Threads from /proc/PID/status; again after Alt+Enter has switched to full screen and
back. The stream console at the same prompt gives the base the window is compared with.
The window must stay within 40 MiB and 8 threads. Exits 1 when a figure is over its limit.
Needs Xvfb and xdotool.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from console_idle import PROMPT, silent_drive, wait_until

RSS_LIMIT_MIB = 40
THREAD_LIMIT = 8


def status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            name, _, value = line.partition(":")
            fields[name] = value.split()[:1]
    return (int(fields["VmRSS"][0]) / 1024, int(fields["VmHWM"][0]) / 1024,
            int(fields["Threads"][0]))


def start_x():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        display = ":" + numbers.readline().strip()
    env = dict(os.environ, DISPLAY=display)
    manager = None
    if shutil.which("openbox"):
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
    return server, manager, env


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


def window_figures(command, env):
    program = subprocess.Popen(command + ["--console", "window"], env=env,
                               stdin=subprocess.DEVNULL)
    try:
        window = []

        def shown():
            window[:] = xdotool(env, "search", "--pid", str(program.pid),
                                "--name", "^VOTRI").split()
            return bool(window)

        wait_until(shown, "the window")
        time.sleep(1)  # the first frame drawn, the prompt waiting
        at_prompt = status(program.pid)
        xdotool(env, "windowactivate", "--sync", window[0], "key", "alt+Return")
        time.sleep(1)
        xdotool(env, "key", "alt+Return")
        time.sleep(1)
        after_full_screen = status(program.pid)
        return at_prompt, after_full_screen
    finally:
        program.terminate()
        program.wait(timeout=30)


def stream_rss(command):
    out = tempfile.TemporaryFile()
    program = subprocess.Popen(command + ["--console", "stream"], stdin=subprocess.PIPE,
                               stdout=out)

    def shown():
        out.seek(0)
        return out.read().endswith(PROMPT)

    wait_until(shown, "the stream's prompt")
    rss = status(program.pid)[0]
    program.stdin.close()
    program.wait(timeout=30)
    return rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/votri")
    parser.add_argument("--drive-c")
    args = parser.parse_args()
    drive = args.drive_c or silent_drive()
    command = [os.path.abspath(args.binary), "--drive-c", drive, "--audio", "none"]
    server, manager, env = start_x()
    try:
        at_prompt, after_full_screen = window_figures(command, env)
    finally:
        for process in (manager, server):
            if process:
                process.terminate()
                process.wait(timeout=30)
    stream = stream_rss(command)
    if not args.drive_c:
        shutil.rmtree(drive)

    failed = False
    print(f"stream console at the prompt: {stream:6.1f} MiB")
    for when, (rss, peak, threads) in (("at the prompt", at_prompt),
                                       ("after full screen and back", after_full_screen)):
        over = rss > RSS_LIMIT_MIB or peak > RSS_LIMIT_MIB or threads > THREAD_LIMIT
        failed |= over
        print(f"window console {when:<27} {rss:6.1f} MiB (peak {peak:6.1f} MiB, "
              f"{rss / stream:4.2f} x the stream), {threads:2d} threads"
              f"  (limits {RSS_LIMIT_MIB} MiB, {THREAD_LIMIT} threads){'  OVER' if over else ''}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
