"""A PulseAudio server of the caller's own, and a recorder of what it plays.

The server runs in a temporary folder with one null sink and a native socket there; the
recorder reads the sink's monitor with parec and keeps every sample with the time it was
heard (the time its chunk arrived, less what followed it in the chunk).
"""
import os
import shutil
import sys
import subprocess
import tempfile
import threading
import time

RATE = 48000
SOUND_LEVEL = 300  # of 32768: above this a sample is heard
SINK = "heard"


def pactl(pulse, *args):
    """What pactl prints for args on the server."""
    return subprocess.run(["pactl", *args], env=pulse.env, check=True, capture_output=True,
                          text=True).stdout


def available():
    return all(shutil.which(tool) for tool in ("pulseaudio", "parec", "pactl"))


def program_to_test():
    """The program named by a test's first argument, taken from the arguments; a test that
    cannot run without the server's tools exits as skipped."""
    program = os.path.abspath(sys.argv.pop(1))
    if not available():
        print("pulseaudio and parec are needed")
        sys.exit(77)
    return program


class PrivatePulse:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="votri-pulse-")
        self.socket = os.path.join(self.folder, "native")
        env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.folder,
                   XDG_CONFIG_HOME=self.folder)
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-F", "/dev/null", f"--load=module-null-sink sink_name={SINK}",
             f"--load=module-native-protocol-unix socket={self.socket} auth-anonymous=1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # No client may start a server of its own in the folder when this one is gone (a
        # test stops it during a phrase): it would outlive the test and keep the folder.
        client_config = os.path.join(self.folder, "client.conf")
        with open(client_config, "w") as config:
            config.write("autospawn = no\n")
        self.env = dict(os.environ, PULSE_SERVER=f"unix:{self.socket}",
                        PULSE_RUNTIME_PATH=self.folder, HOME=self.folder,
                        PULSE_CLIENTCONFIG=client_config)
        self.env.pop("SDL_AUDIODRIVER", None)
        deadline = time.monotonic() + 10
        while subprocess.run(["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline or self.server.poll() is not None:
                self.close()
                raise RuntimeError("the private PulseAudio server did not start")
            time.sleep(0.05)

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        # A client that is still closing may write its files in the folder while it goes.
        deadline = time.monotonic() + 5
        while os.path.exists(self.folder) and time.monotonic() < deadline:
            shutil.rmtree(self.folder, ignore_errors=True)
            time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Recorder:
    """What the sink plays, as (time heard, sample) from now on.

    While it records, the sink runs at the recorder's latency, as a sound card's sink does
    while a desktop monitors it, and serves a new stream at once. The null sink does so only
    once the block it rendered before the recorder came has run out: while nobody asks for a
    latency it renders two seconds ahead, and a stream asking for less lowers its rewind
    limit without rewinding that block (module-null-sink.c, sink_update_requested_latency_cb;
    a card's sink asks for the rewind first: alsa-sink.c, update_sw_params), so it is asked
    for data only when its timer runs out. Suspending and resuming the sink once the
    recorder's stream is attached starts its clock again from now at the recorder's latency
    (sink_set_state_in_io_thread_cb)."""

    def __init__(self, pulse):
        self.process = subprocess.Popen(
            ["parec", "-d", f"{SINK}.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=2"],
            env=pulse.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.chunks = []  # (arrival time, bytes)
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        self._until(lambda: pactl(pulse, "list", "short", "source-outputs").strip(),
                    "the recorder's stream was not attached")
        for suspended in ("1", "0"):
            pactl(pulse, "suspend-sink", SINK, suspended)
        self._until(lambda: self.chunks, "the recorder heard nothing")

    def _until(self, ready, failure, limit=10):
        deadline = time.monotonic() + limit
        while not ready():
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError(failure)
            time.sleep(0.01)

    def _read(self):
        fd = self.process.stdout.fileno()
        while True:
            data = os.read(fd, 4096)
            if not data:
                return
            with self.lock:
                self.chunks.append((time.monotonic(), data))

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.thread.join(2)

    def samples(self, start=0.0, end=float("inf")):
        """The samples heard between start and end, as (time heard, value)."""
        with self.lock:
            chunks = list(self.chunks)
        out = []
        for arrival, data in chunks:
            values = memoryview(data[: len(data) // 2 * 2]).cast("h")
            n = len(values)
            first = arrival - (n - 1) / RATE
            if arrival < start or first > end:
                continue
            out.extend((first + i / RATE, v) for i, v in enumerate(values))
        return [(t, v) for t, v in out if start <= t <= end]

    def sound_times(self, start=0.0, end=float("inf")):
        """The times of the samples heard as sound between start and end."""
        return [t for t, v in self.samples(start, end) if abs(v) > SOUND_LEVEL]

    def envelope(self, start, end, window=0.01):
        """The loudness heard between start and end: the mean magnitude of each window."""
        return envelope([v / 32768 for _, v in self.samples(start, end)], RATE * window)


def envelope(levels, size):
    """The mean distance from their mean of the levels in each window of size samples
    (a fraction of a sample allowed, so that envelopes at two rates keep in step)."""
    out = []
    for i in range(int(len(levels) / size)):
        window = levels[round(i * size):round((i + 1) * size)]
        mean = sum(window) / len(window)
        out.append(sum(abs(v - mean) for v in window) / len(window))
    return out
