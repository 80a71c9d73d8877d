#!/usr/bin/env python3
"""The program speaking on a real sound server: a private PulseAudio of the test's own,
its null sink's monitor recorded with parec, against the program's --audio-out capture.

    live_speech_test.py VOTRI_BINARY

Skips (exit 77) when pulseaudio or parec is missing; the terminal's case needs tmux, the
window's Xvfb and xdotool.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import wave

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import private_pulse  # noqa: E402

BINARY = None
MENU = b"Name/Help/Dump/Sort/Load/Save/Analyse/Stop? "
TEACH = b"Continue.? "
BREAK = b"*Break*\n\nHit any key to return to system"
STEP = 0.01  # seconds of each envelope step
STOPPED = b"votri: the audio device stopped playing; going on without sound"


class Program:
    """The program in its stream console on the voice bank, its output read as it comes."""

    def __init__(self, env, capture, console="stream", options=()):
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [BINARY, "--console", console, "--audio-out", capture, *options],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=self.errors, env=dict(env, BLASTER="A220 D1"))
        self.out = b""
        self.seen = []  # (time, length of out by then)
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while data := os.read(self.process.stdout.fileno(), 4096):
            with self.lock:
                self.out += data
                self.seen.append((time.monotonic(), len(self.out)))

    def shown(self, text, limit=30):
        """When the output first held the text."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self.lock:
                at = self.out.find(text)
                if at >= 0:
                    return next(t for t, n in self.seen if n >= at + len(text))
            time.sleep(0.005)
        raise AssertionError(f"{text!r} not shown in {self.out!r}")

    def type(self, line):
        self.process.stdin.write(line)
        self.process.stdin.flush()
        return time.monotonic()

    def told(self, text, limit=10):
        """When stderr first held the text."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if text in os.pread(self.errors.fileno(), 1 << 20, 0):
                return time.monotonic()
            time.sleep(0.005)
        raise AssertionError(f"{text!r} not on stderr: {os.pread(self.errors.fileno(), 1 << 20, 0)!r}")

    def end_input(self):
        self.process.stdin.close()
        status = self.process.wait(30)
        self.reader.join(5)
        self.process.stdout.close()
        return status


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def ask_window_to_close(display, window):
    """What a window manager sends when the window's close button is pressed."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    x11.XCloseDisplay(connection)


def captured_levels(path):
    """The capture's samples from -1 to 1, and its rate."""
    with wave.open(path) as w:
        rate, data = w.getframerate(), w.readframes(w.getnframes())
    return [(b - 128) / 128 for b in data], rate


def envelope_from_onset(levels, rate):
    """The loudness in steps of STEP from the first sample louder than a tenth of the
    loudest, so that two envelopes of one sound start in step."""
    limit = max(abs(v) for v in levels) / 10
    onset = next(i for i, v in enumerate(levels) if abs(v) > limit)
    return private_pulse.envelope(levels[onset:], rate * STEP)


def loud_span(envelope):
    """The first and last step louder than a tenth of the loudest."""
    limit = max(envelope) / 10
    loud = [i for i, e in enumerate(envelope) if e > limit]
    return loud[0], loud[-1]


def best_correlation(a, b):
    """The highest normalised correlation of b against a, over every shift of b."""
    def normalised(x):
        mean = sum(x) / len(x)
        centred = [v - mean for v in x]
        norm = sum(v * v for v in centred) ** 0.5 or 1
        return [v / norm for v in centred]
    a, b = normalised(a), normalised(b)
    best = 0.0
    for shift in range(-len(b) + 1, len(a)):
        total = sum(a[i + shift] * b[i] for i in range(max(0, -shift), min(len(b), len(a) - shift)))
        best = max(best, total)
    return best


def part_correlations(heard, played, parts=4, slack=3):
    """The best correlation of each quarter of what was played with what was heard around
    it: a shift of a step or two between the two over the whole phrase counts little."""
    size = len(played) // parts
    return [best_correlation(heard[max(0, i * size - slack):(i + 1) * size + slack],
                             played[i * size:(i + 1) * size]) for i in range(parts)]


class LiveSpeech(unittest.TestCase):
    def setUp(self):
        self.pulse = private_pulse.PrivatePulse()
        self.addCleanup(self.pulse.close)
        self.folder = tempfile.mkdtemp(prefix="votri-live-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.capture = os.path.join(self.folder, "capture.wav")
        self.recorder = private_pulse.Recorder(self.pulse)
        self.addCleanup(self.recorder.close)

    def start(self, options=()):
        program = Program(self.pulse.env, self.capture, options=options)
        program.shown(MENU)
        return program

    # What is heard of a phrase is what the card played, and its end is heard by the
    # time the next prompt shows; the end of the input lets it be heard to its end.
    def test_heard_as_captured_and_ended_before_the_next_prompt(self):
        program = self.start()
        enter = program.type(b"HELLO\n")
        prompt = program.shown(TEACH)
        self.assertEqual(program.end_input(), 0)
        exited = time.monotonic()
        time.sleep(0.3)
        heard = self.recorder.sound_times(enter)
        self.assertTrue(heard, "nothing was heard")
        self.assertLess(heard[-1], prompt + 0.1)
        self.assertLess(heard[-1], exited)
        levels, rate = captured_levels(self.capture)
        self.assertGreater(len(levels) / rate, 1.0)
        heard = [v / 32768 for _, v in self.recorder.samples(enter, prompt + 0.2)]
        heard = envelope_from_onset(heard, private_pulse.RATE)
        played = envelope_from_onset(levels, rate)
        first, last = loud_span(heard)
        pfirst, plast = loud_span(played)
        self.assertAlmostEqual((last - first) * STEP, (plast - pfirst) * STEP, delta=0.03)
        self.assertGreater(min(part_correlations(heard[:last + 1], played[:plast + 1])), 0.85)

    # A SIGINT during a phrase stops the sound at once and breaks.
    def test_nothing_is_heard_after_a_break(self):
        program = self.start()
        enter = program.type(b"HELLO\n")
        time.sleep(0.6)
        program.process.send_signal(signal.SIGINT)
        shown = program.shown(BREAK)
        time.sleep(0.5)
        program.type(b"k")
        self.assertEqual(program.end_input(), 130)
        heard = self.recorder.sound_times(enter)
        self.assertTrue(heard, "nothing was heard")
        self.assertLess(heard[-1], shown + 0.1)
        levels, rate = captured_levels(self.capture)
        self.assertLess(len(levels) / rate, 1.0)

    # The program's voice is a stream of its own on the server, and a break cuts it at once:
    # the server drops what it holds and the card leaves its block (what the stream held
    # would play on for tens of milliseconds; it is closed only once the output rests).
    def test_a_break_cuts_the_servers_stream_at_once(self):
        program = self.start()
        enter = program.type(b"HELLO\n")
        self.wait_heard(enter)
        inputs = private_pulse.pactl(self.pulse, "list", "sink-inputs")
        self.assertIn('media.name = "voice"', inputs)
        self.assertIn(f'application.process.id = "{program.process.pid}"', inputs)
        time.sleep(0.3)
        program.process.send_signal(signal.SIGINT)
        broke = time.monotonic()
        program.shown(BREAK)
        time.sleep(0.3)
        self.assertLess(self.recorder.sound_times(enter)[-1], broke + 0.012)
        program.type(b"k")
        self.assertEqual(program.end_input(), 130)

    # Once a phrase has been heard, the program sleeps at the prompt: neither it nor the
    # server's stream wakes it (a stream that kept asking for its timing would), and the
    # stream is closed, so that the server's sink rests too; the next phrase opens another.
    def test_asleep_at_the_prompt_after_a_phrase(self):
        program = self.start()
        enter = program.type(b"HELLO\n")
        program.shown(TEACH)
        self.wait_heard(enter)
        time.sleep(1.0)

        def wakes():
            with open(f"/proc/{program.process.pid}/status") as status:
                return [line for line in status if "ctxt_switches" in line]

        before = wakes()
        time.sleep(3.0)
        self.assertEqual(wakes(), before)
        self.assertEqual(private_pulse.pactl(self.pulse, "list", "short", "sink-inputs"), "")
        again = program.type(b"\nHELLO\n")
        self.wait_heard(again)
        self.assertEqual(program.end_input(), 0)

    # Each caption word comes with its sound: the first as the phrase begins to be heard,
    # the last well after it, the line's end once the phrase has been heard.
    def test_captions_come_as_the_words_are_heard(self):
        program = self.start(["--captions"])
        enter = program.type(b"HELLO\n")
        first = program.told(b"I")
        last = program.told(b"I DONT KNOW A RESPONSE FOR")
        ended = program.told(b"I DONT KNOW A RESPONSE FOR\n")
        program.shown(TEACH)
        self.assertEqual(program.end_input(), 0)
        heard = self.recorder.sound_times(enter)
        self.assertTrue(heard, "nothing was heard")
        self.assertGreater(first, heard[0] - 0.15)  # the server's own latency at most
        self.assertLess(first, heard[0] + 0.2)
        self.assertGreater(last - first, 0.5)  # the words came one by one
        self.assertGreaterEqual(ended, last)

    # The sound server going away during a phrase is told at once, not at the next phrase
    # or after the wait for a stopped device, and the program goes on without sound.
    def test_the_server_stopped_during_a_phrase_is_told_at_once(self):
        program = self.start()
        enter = program.type(b"HELLO\n")
        self.wait_heard(enter)
        self.pulse.server.kill()
        stopped = time.monotonic()
        told = program.told(STOPPED)
        self.assertLess(told - stopped, 1.0)
        program.shown(TEACH)
        self.assertEqual(program.end_input(), 0)

    def wait_heard(self, since, limit=5):
        deadline = since + limit
        while not self.recorder.sound_times(since):
            self.assertLess(time.monotonic(), deadline, "nothing was heard")
            time.sleep(0.02)

    # The text printed before a phrase is on the terminal while the phrase plays.
    def start_terminal(self):
        """The program in its terminal console in a tmux of the test's own, at the menu;
        what sends it keys, and what reads its screen."""
        if not shutil.which("tmux"):
            self.skipTest("tmux is not installed")
        socket = os.path.join(self.folder, "tmux")
        tmux = ["tmux", "-u", "-f", "/dev/null", "-S", socket]
        env = dict(self.pulse.env, BLASTER="A220 D1")
        subprocess.run(tmux + ["new-session", "-d", "-x", "100", "-y", "35",
                               f"{BINARY} --console terminal; sleep 60"], env=env, check=True)
        self.addCleanup(subprocess.run, tmux + ["kill-server"], stderr=subprocess.DEVNULL)

        def screen():
            return subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True,
                                  text=True).stdout

        deadline = time.monotonic() + 10
        while "Stop?" not in screen():
            self.assertLess(time.monotonic(), deadline, screen())
            time.sleep(0.05)
        return tmux, screen

    # The server going away during a phrase is told below the grid at once.
    def test_the_terminal_tells_at_once_that_the_server_stopped(self):
        tmux, screen = self.start_terminal()
        subprocess.run(tmux + ["send-keys", "HELLO", "Enter"], check=True)
        self.wait_heard(time.monotonic())
        self.pulse.server.kill()
        stopped = time.monotonic()
        while STOPPED.decode() not in screen():
            self.assertLess(time.monotonic(), stopped + 1.0, screen())
            time.sleep(0.02)

    # The text printed before a phrase is on the terminal while the phrase plays, and the
    # caption below the grid has its first words.
    def test_the_terminal_shows_what_was_printed_before_a_phrase(self):
        tmux, screen = self.start_terminal()
        subprocess.run(tmux + ["send-keys", "HELLO", "Enter"], check=True)
        enter = time.monotonic()
        deadline = enter + 5
        while not self.recorder.sound_times(enter):
            self.assertLess(time.monotonic(), deadline, "nothing was heard")
            time.sleep(0.02)
        shown = screen()
        looked = time.monotonic()
        time.sleep(0.3)
        self.assertTrue(self.recorder.sound_times(looked), "the phrase had ended already")
        self.assertIn("It took  1 thought cycles to determine that", shown)
        self.assertNotIn("I DONT KNOW A RESPONSE FOR HELLO", shown)  # printed after it
        caption = shown.splitlines()[30]
        self.assertTrue("I DONT KNOW A RESPONSE FOR".startswith(caption) and caption, shown)


    def start_x_server(self):
        """An Xvfb of the test's own; its display once it answers."""
        read, write = os.pipe()
        log = tempfile.TemporaryFile()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x1000x24",
                                 "-nolisten", "tcp"], pass_fds=[write], stderr=log)
        os.close(write)
        self.addCleanup(xvfb.wait)
        self.addCleanup(xvfb.terminate)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n") and (byte := pipe.read(1)):
                number += byte
        display = ":" + number.decode().strip()
        deadline = time.monotonic() + 30
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
            if time.monotonic() > deadline or xvfb.poll() is not None:
                log.seek(0)
                self.fail(f"the X server did not start on {display!r}: {log.read()[-2000:]!r}")
            time.sleep(0.05)
        return display

    # Closing the window during a phrase ends the program at once, with status 0, the
    # capture complete.
    def test_closing_the_window_during_a_phrase_ends_the_program(self):
        if not (shutil.which("Xvfb") and shutil.which("xdotool")):
            self.skipTest("Xvfb and xdotool are needed")
        display = self.start_x_server()
        env = dict(self.pulse.env, DISPLAY=display)
        program = Program(env, self.capture, "window")
        self.addCleanup(program.process.wait)
        self.addCleanup(program.process.kill)
        deadline = time.monotonic() + 30
        window = ""
        while not window:
            if program.process.poll() is not None or time.monotonic() > deadline:
                program.errors.seek(0)
                self.fail(f"no window: {program.process.poll()} {program.errors.read()!r}")
            window = subprocess.run(["xdotool", "search", "--name", "VOTRI"], env=env,
                                    capture_output=True, text=True).stdout.split()
            time.sleep(0.05)
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env)
        subprocess.run(["xdotool", "type", "HELLO"], env=env, check=True)
        subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
        enter = time.monotonic()
        time.sleep(0.8)
        self.assertTrue(self.recorder.sound_times(enter), "nothing was heard")
        ask_window_to_close(display, int(window[0]))
        asked = time.monotonic()
        self.assertEqual(program.process.wait(5), 0)
        self.assertLess(time.monotonic() - asked, 1.0)  # not at the end of the phrase
        levels, rate = captured_levels(self.capture)
        self.assertLess(len(levels) / rate, 2.0)


def main():
    global BINARY
    BINARY = private_pulse.program_to_test()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
