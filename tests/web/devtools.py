"""A headless Chromium of the test's own, driven over the DevTools protocol.

    with Browser() as browser:
        page = browser.page()
        page.go("http://127.0.0.1:PORT/")
        page.evaluate("document.title")

The browser gets a new empty profile, reaches nothing beyond loopback, and is ended with
its profile removed when the block is left.
"""
import base64
import json
import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-default-browser-check", "--mute-audio",
    # A container's small /dev/shm would not hold the renderer's shared memory.
    "--disable-dev-shm-usage",
    # Every name but loopback resolves nowhere, so nothing beyond the test's server is reached.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--autoplay-policy=user-gesture-required",
]


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="votri-chromium-")
        flags = FLAGS + list(extra_flags) + [
            f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        # Chromium's own temporary files go in the profile, and go with it.
        scratch = os.path.join(self.profile, "tmp")
        os.mkdir(scratch)
        self.process = subprocess.Popen([CHROMIUM] + flags, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        env={**os.environ, "TMPDIR": scratch},
                                        start_new_session=True)
        self.port = self._debugging_port()

    def _debugging_port(self):
        deadline = time.monotonic() + 30
        lines = []
        while time.monotonic() < deadline:
            line = self.process.stderr.readline().decode(errors="replace")
            if not line and self.process.poll() is not None:
                break
            lines.append(line)
            found = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if found:
                # Keep reading stderr so that Chromium never blocks on a full pipe.
                threading.Thread(target=self._drain, daemon=True).start()
                return int(found.group(1))
        self.close()
        raise DevToolsError("Chromium did not start:\n" + "".join(lines[-20:]))

    def _drain(self):
        for _ in self.process.stderr:
            pass

    def page(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as answer:
            targets = json.load(answer)
        target = next(t for t in targets if t["type"] == "page")
        return Page(target["webSocketDebuggerUrl"])

    def close(self):
        """Ends the browser and every process it started, then removes its profile."""
        for signal_number in (15, 9):
            try:
                os.killpg(self.process.pid, signal_number)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and self._group_alive():
                time.sleep(0.05)
            if not self._group_alive():
                break
        self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _group_alive(self):
        self.process.poll()  # reaps the browser itself once it has ended
        try:
            os.killpg(self.process.pid, 0)
        except ProcessLookupError:
            return False
        return True

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = queue.Queue()
        self.answers = {}
        self.lock = threading.Lock()
        self.arrived = threading.Condition(self.lock)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except (websocket.WebSocketException, OSError, ValueError):
                with self.arrived:
                    self.answers[None] = "closed"
                    self.arrived.notify_all()
                return
            if "id" in message:
                with self.arrived:
                    self.answers[message["id"]] = message
                    self.arrived.notify_all()
            else:
                self.events.put(message)

    def send(self, method, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        with self.arrived:
            while ident not in self.answers:
                if None in self.answers:
                    raise DevToolsError(f"{method}: the browser went away")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError(f"{method}: no answer in {timeout} s")
                self.arrived.wait(left)
            answer = self.answers.pop(ident)
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.send("Runtime.evaluate", timeout=timeout, expression=expression,
                           awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"{expression[:60]}...: {text}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, step=0.02):
        """Waits until the expression is truthy in the page and gives its value; an
        expression that throws (the page not loaded yet) counts as false."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except DevToolsError as problem:
                value, last = None, problem
            else:
                last = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"not so within {timeout} s: {expression}"
                                    + (f" ({last})" if last else ""))
            time.sleep(step)

    def go(self, url):
        self.send("Page.enable")
        self.send("Page.navigate", url=url)

    def key(self, key, code=None, text=None, modifiers=0):
        """A key pressed and released as a user's would be, with the text it types."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key,
                "code": code or key, "modifiers": modifiers}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code or key,
                  modifiers=modifiers)

    def type(self, text):
        for ch in text:
            self.key(ch, text=ch)

    def enter(self):
        self.key("Enter", code="Enter", text="\r")

    def screenshot(self, clip):
        """PNG bytes of the page's area clip (x, y, width, height in CSS pixels) at scale 1."""
        x, y, width, height = clip
        result = self.send("Page.captureScreenshot", format="png", fromSurface=True,
                           clip={"x": x, "y": y, "width": width, "height": height, "scale": 1})
        return base64.b64decode(result["data"])

    def close(self):
        self.socket.close()


def decode_png(data):
    """(width, height, pixels) of an 8-bit RGB or RGBA PNG as Chromium writes them; pixels
    holds 0xRRGGBB values row by row."""
    import struct
    import zlib
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + guess) & 0xFF
        pixels.extend(line[x] << 16 | line[x + 1] << 8 | line[x + 2]
                      for x in range(0, stride, channels))
        previous = line
    return width, height, pixels


def read_ppm(data):
    """(width, height, pixels) of a binary PPM as votri_reference_frame writes it (P6, each
    header field on a line of its own), pixels as 0xRRGGBB."""
    magic, size, maximum, body = data.split(b"\n", 3)
    if magic != b"P6" or maximum != b"255":
        raise ValueError("not a binary PPM of 8-bit samples")
    width, height = (int(n) for n in size.split())
    return width, height, [body[i] << 16 | body[i + 1] << 8 | body[i + 2]
                           for i in range(0, 3 * width * height, 3)]
