#!/usr/bin/env python3
"""How soon VOTRI is heard, how quiet it is at a prompt and how soon it ends, on a private
PulseAudio server of the script's own (its null sink's monitor recorded with parec).

    benchmarks/live_speech.py [--binary build/votri] [--replies 8]

Runs the stream console on the project's voice bank (BLASTER A220 D1) and measures:
  - Enter to the first heard sample: the first reply after start-up, typed TYPING seconds
    after the first prompt, and again, on fresh servers, typed at once (0.3 s) and at the
    prompt itself (while the device opened at start-up still plays silence); then later
    replies, each after a pause long enough for the device to rest;
  - the tail: when the last sample of a reply is heard, against the prompt that follows it;
  - idle at the menu prompt: the program's share of a core, and the wakeups a second
    (context switches of every thread) of the program and of the sound server;
  - the end: the input ending during the last reply, from its last heard sample to the
    program's exit, and how much of that reply is heard against the same reply before; and the input
    ending right at start-up, from the start to the exit.
The recorder keeps the sink running at its own low latency, as a sound card's sink runs
while a desktop monitors it (see private_pulse.Recorder), except while the idle figures are
taken. Run it on an otherwise quiet machine, with the program built in Release or
RelWithDebInfo.
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
import private_pulse  # noqa: E402

MENU = b"Name/Help/Dump/Sort/Load/Save/Analyse/Stop? "
TEACH = b"Continue.? "
KNOWN = b"Change,Delete,or enter? "
TICKS = os.sysconf("SC_CLK_TCK")
REST = 0.7  # seconds between replies: the device rests in between
# Seconds from the first prompt to the first line typed in the first measure; the second
# types at once (0.3 s). The program opens its device at start-up, so that whatever the
# sound server takes to start a first stream passes while the user types.
TYPING = 2.5


class Program:
    def __init__(self, binary, env, args=()):
        self.process = subprocess.Popen([binary, "--console", "stream", *args],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=env)
        self.started = time.monotonic()
        self.out = b""
        self.seen = []  # (time, length of out then)
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        fd = self.process.stdout.fileno()
        while True:
            data = os.read(fd, 4096)
            if not data:
                return
            with self.lock:
                self.out += data
                self.seen.append((time.monotonic(), len(self.out)))

    def wait_for(self, text, after, limit=30):
        """When out first held text at or beyond offset after; the offset just past it."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self.lock:
                at = self.out.find(text, after)
                if at >= 0:
                    past = at + len(text)
                    return next(t for t, n in self.seen if n >= past), past
            time.sleep(0.002)
        sys.exit(f"timed out waiting for {text!r}")

    def type(self, line):
        self.process.stdin.write(line)
        self.process.stdin.flush()
        return time.monotonic()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def switches(pid):
    """Context switches of every thread of the process so far: each wakeup is one."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                total += sum(int(line.split()[1]) for line in f if "ctxt_switches" in line)
        except FileNotFoundError:
            pass
    return total


def first_after(times, start):
    later = [t for t in times if t >= start]
    return later[0] if later else None


def ms(seconds):
    return f"{seconds * 1000:.0f} ms" if seconds is not None else "none"


def measure(binary, replies):
    with private_pulse.PrivatePulse() as pulse:
        recorder = private_pulse.Recorder(pulse)
        env = dict(pulse.env, BLASTER="A220 D1")
        program = Program(binary, env)
        _, at = program.wait_for(MENU, 0)
        time.sleep(TYPING)
        enter = program.type(b"HELLO\n")
        _, at = program.wait_for(TEACH, at)
        time.sleep(0.3)
        first = first_after(recorder.sound_times(), enter) - enter
        program.type(b"HI\n")
        _, at = program.wait_for(MENU, at)
        later, tails, lengths = [], [], []
        for _ in range(replies):
            time.sleep(REST)
            enter = program.type(b"HELLO\n")
            prompt, at = program.wait_for(KNOWN, at)
            time.sleep(0.3)
            heard = recorder.sound_times(enter, prompt + 0.3)
            later.append(heard[0] - enter if heard else None)
            tails.append(heard[-1] - prompt if heard else None)
            lengths.append(heard[-1] - heard[0] if heard else 0)
            program.type(b"\n")
            _, at = program.wait_for(MENU, at)
        recorder.close()  # parec keeps the server busy
        time.sleep(0.5)
        pid, server = program.process.pid, pulse.server.pid
        cpu0, own0, srv0, t0 = cpu_seconds(pid), switches(pid), switches(server), time.monotonic()
        time.sleep(5)
        seconds = time.monotonic() - t0
        idle_cpu = (cpu_seconds(pid) - cpu0) / seconds
        own_wakeups = (switches(pid) - own0) / seconds
        server_wakeups = (switches(server) - srv0) / seconds
        recorder = private_pulse.Recorder(pulse)
        # The input ends while the last reply plays.
        enter = program.type(b"HELLO\n")
        program.process.stdin.close()
        program.process.wait(30)
        exited = time.monotonic()
        time.sleep(0.3)
        heard = recorder.sound_times(enter)
        end_after_heard = exited - heard[-1] if heard else None
        heard_length = heard[-1] - heard[0] if heard else 0
        recorder.close()
        # The input ends right at start-up.
        start = time.monotonic()
        quick = subprocess.run([binary, "--console", "stream"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        startup_end = time.monotonic() - start
        del quick
    return {
        f"first reply, typed {TYPING} s after the first prompt, Enter to sound": ms(first),
        "first reply, typed 0.3 s after it": ms(quick_first_reply(binary, 0.3)),
        "first reply, typed at the first prompt": ms(quick_first_reply(binary, 0)),
        "later replies, Enter to sound (median)": ms(statistics.median(later)),
        "later replies, Enter to sound (max)": ms(max(later)),
        "tail: last sample heard after the next prompt (median)": ms(statistics.median(tails)),
        "tail (max)": ms(max(tails)),
        "idle at the prompt, program's share of a core": f"{idle_cpu * 100:.2f} %",
        "idle wakeups/s, program": f"{own_wakeups:.0f}",
        "idle wakeups/s, sound server": f"{server_wakeups:.0f}",
        "end of input during a reply: exit after its last heard sample": ms(end_after_heard),
        "that reply heard, against the same reply before": f"{heard_length:.3f} s / "
                                                            f"{statistics.median(lengths):.3f} s",
        "end of input at start-up: start to exit": ms(startup_end),
    }


def quick_first_reply(binary, typing):
    with private_pulse.PrivatePulse() as pulse:
        recorder = private_pulse.Recorder(pulse)
        program = Program(binary, dict(pulse.env, BLASTER="A220 D1"))
        program.wait_for(MENU, 0)
        time.sleep(typing)
        enter = program.type(b"HELLO\n")
        program.wait_for(TEACH, 0)
        time.sleep(0.3)
        first = first_after(recorder.sound_times(), enter)
        program.process.stdin.close()
        program.process.wait(30)
        recorder.close()
    return first - enter if first else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/votri")
    parser.add_argument("--replies", type=int, default=8)
    args = parser.parse_args()
    if not private_pulse.available():
        sys.exit("needs pulseaudio and pulseaudio-utils")
    for name, value in measure(os.path.abspath(args.binary), args.replies).items():
        print(f"{name:64} {value}")


if __name__ == "__main__":
    main()
