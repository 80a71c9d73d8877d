#!/usr/bin/env python3
"""`votri say` on a real sound server: a private PulseAudio of the test's own, its null
sink's monitor recorded with parec.

    say_live_test.py VOTRI_BINARY

Skips (exit 77) when pulseaudio or parec is missing.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import wave

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
import private_pulse  # noqa: E402

BINARY = None
VOICE_BANK = os.path.join(os.path.dirname(__file__), "..", "..", "data", "compiler")


class SayLive(unittest.TestCase):
    def setUp(self):
        self.pulse = private_pulse.PrivatePulse()
        self.addCleanup(self.pulse.close)
        self.folder = tempfile.mkdtemp(prefix="votri-say-live-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.drive = os.path.join(self.folder, "C")
        shutil.copytree(VOICE_BANK, os.path.join(self.drive, "compiler"))
        self.recorder = private_pulse.Recorder(self.pulse)
        self.addCleanup(self.recorder.close)

    def say(self, *args):
        process = subprocess.Popen([BINARY, "say", "--drive-c", self.drive, *args],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, env=self.pulse.env)
        self.addCleanup(process.wait)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def heard_after(self, since, limit=5.0):
        """When sound was first heard after since."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            heard = self.recorder.sound_times(since)
            if heard:
                return heard[0]
            time.sleep(0.01)
        self.fail("nothing was heard")

    def quiet_after(self, since, quiet=0.3, limit=10.0):
        """When the sound heard after since ended, once quiet seconds passed without any."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            heard = self.recorder.sound_times(since)
            if heard and time.monotonic() - heard[-1] > quiet:
                return heard[-1]
            time.sleep(0.02)
        self.fail("the sound did not end")

    # Each line is heard as it comes, while the input stays open; the end of the input
    # ends the command once the last line is heard.
    def test_each_line_of_a_pipe_is_heard_as_it_comes(self):
        process = self.say()
        first = time.monotonic()
        process.stdin.write(b"hello there\n")
        process.stdin.flush()
        self.assertLess(self.heard_after(first) - first, 1.0)
        ended = self.quiet_after(first)
        self.assertIsNone(process.poll())
        second = time.monotonic()
        process.stdin.write(b"good bye\n")
        process.stdin.flush()
        self.assertGreater(self.heard_after(second), ended)
        process.stdin.close()
        self.assertEqual(process.wait(10), 0, process.stderr.read())
        self.assertEqual(self.recorder.sound_times(time.monotonic() + 0.1), [])

    # Ctrl+C during a long text stops the sound at once and ends with status 130.
    def test_ctrl_c_stops_the_sound_at_once(self):
        process = self.say("one two three four five six seven eight nine ten " * 3)
        start = time.monotonic()
        self.heard_after(start)
        time.sleep(0.3)
        process.send_signal(signal.SIGINT)
        broke = time.monotonic()
        self.assertEqual(process.wait(5), 130)
        time.sleep(0.3)
        self.assertEqual(self.recorder.sound_times(broke + 0.1), [])

    # The voice reaches the server through a stream of its own, not through SDL's, with a
    # buffer of tens of milliseconds rather than the server's default of seconds; a break
    # ends it at once.
    def test_the_voice_is_a_stream_of_its_own_with_a_small_buffer(self):
        process = self.say("one two three four five six seven eight nine ten " * 3)
        self.heard_after(time.monotonic())
        inputs = private_pulse.pactl(self.pulse, "list", "sink-inputs")
        self.assertEqual(inputs.count("Sink Input #"), 1, inputs)
        self.assertIn('media.name = "voice"', inputs)
        self.assertIn(f'application.process.id = "{process.pid}"', inputs)
        self.assertIn("float32le 2ch 48000Hz", inputs)
        latency = re.search(r"Buffer Latency: (\d+) usec", inputs)
        self.assertLess(int(latency.group(1)), 50_000, inputs)
        process.send_signal(signal.SIGINT)
        self.assertEqual(process.wait(5), 130)
        self.assertEqual(private_pulse.pactl(self.pulse, "list", "short", "sink-inputs"), "")

    # --play with -o: heard, and written whole.
    def test_play_writes_the_file_and_is_heard(self):
        out = os.path.join(self.folder, "out.wav")
        start = time.monotonic()
        process = self.say("--play", "-o", out, "hello there")
        self.assertEqual(process.wait(10), 0, process.stderr.read())
        self.heard_after(start)
        with wave.open(out) as written:
            self.assertEqual(written.getsampwidth(), 1)
            self.assertGreater(written.getnframes() / written.getframerate(), 0.4)


    # Played through the server, the voice maps libpulse and none of SDL, Wayland or ALSA
    # (libpulse brings X11's client library itself).
    def test_the_server_is_reached_without_sdl(self):
        start = time.monotonic()
        env = dict(self.pulse.env, LD_DEBUG="files")
        result = subprocess.run([BINARY, "say", "--drive-c", self.drive, "hello there"],
                                env=env, capture_output=True, timeout=30)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(b"votri-pulse.so" in result.stderr, "the PulseAudio output is not loaded")
        for library in (b"votri-sdl.so", b"libSDL2", b"libwayland", b"libasound"):
            self.assertFalse(library in result.stderr, f"{library.decode()} is loaded")
        self.heard_after(start)


# Where no PulseAudio server answers, the voice goes to SDL's audio device as before: here
# SDL's disk driver, which writes what it plays to a file.
class SayWithoutServer(unittest.TestCase):
    def test_the_voice_goes_through_sdl(self):
        folder = tempfile.mkdtemp(prefix="votri-say-sdl-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(VOICE_BANK, os.path.join(folder, "C", "compiler"))
        played = os.path.join(folder, "played.raw")
        env = dict(os.environ, PULSE_SERVER=f"unix:{os.path.join(folder, 'none')}",
                   SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=played)
        result = subprocess.run([BINARY, "say", "--drive-c", os.path.join(folder, "C"),
                                 "hello there"], env=env, capture_output=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn(b"no audio device", result.stderr)
        with open(played, "rb") as f:
            samples = memoryview(f.read()).cast("f")
        self.assertGreater(max(abs(v) for v in samples), 0.1)


def main():
    global BINARY
    BINARY = private_pulse.program_to_test()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
