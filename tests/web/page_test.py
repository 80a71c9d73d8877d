#!/usr/bin/env python3
"""The web page in a headless Chromium of the test's own, served from 127.0.0.1 by the test.

    page_test.py SITE REFERENCE_FRAME VOICE_BANK

SITE is the built site (index.html, votri.js, ...), REFERENCE_FRAME the votri_reference_frame
tool, VOICE_BANK the data folder. The page's start-up screen is read from #votri-text and its
picture compared pixel by pixel with the window console's; a statement is taught, saved, and
found again after a reload; every reply is heard through a tap the test adds to the page's
sound; Ctrl+C breaks a phrase; storage that refuses a file is a full disk that keeps the old
one. Skips (exit 77) when Chromium, Debian's python3-websocket or the site is missing.
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

try:
    import websocket  # noqa: F401
except ImportError:
    # Debian's python3-websocket belongs to Debian's python3.
    if sys.executable != "/usr/bin/python3" and os.access("/usr/bin/python3", os.X_OK):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("python3-websocket is missing")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

SITE = REFERENCE_FRAME = VOICE_BANK = None
MENU = "Name/Help/Dump/Sort/Load/Save/Analyse/Stop?"
TEACH = 'Type a response or Just Press "ENTER" To Continue.?'
CHAT = "your statement ?"
CTRL = 2  # the DevTools protocol's modifier bit for Ctrl

# Counts the loud frames of what the page plays: an AudioWorklet on the page's own sound node,
# its count in window.votriHeard, told every render quantum (128 frames).
TAP = r"""
(async () => {
  const audio = Module.votriPage.audio;
  const code = `registerProcessor("votri-tap", class extends AudioWorkletProcessor {
    constructor() { super(); this.loud = 0; }
    process(inputs) {
      const left = inputs[0][0];
      if (left) for (const v of left) if (Math.abs(v) > 0.02) this.loud++;
      this.port.postMessage(this.loud);
      return true;
    }
  });`;
  await audio.context.audioWorklet.addModule(
      URL.createObjectURL(new Blob([code], {type: "application/javascript"})));
  const tap = new AudioWorkletNode(audio.context, "votri-tap");
  const mute = new GainNode(audio.context, {gain: 0});
  audio.node.connect(tap).connect(mute).connect(audio.context.destination);
  window.votriHeard = 0;
  tap.port.onmessage = (event) => { window.votriHeard = event.data; };
  return true;
})()
"""

# The bytes kept for a file name in the page's IndexedDB, as a list, or null.
STORED = r"""
new Promise((resolve) => {
  const open = indexedDB.open("votri", 1);
  open.onsuccess = () => {
    const get = open.result.transaction("drive-c").objectStore("drive-c").get(%r);
    get.onsuccess = () => resolve(get.result ? Array.from(get.result) : null);
    get.onerror = () => resolve(null);
  };
  open.onerror = () => resolve(null);
})
"""


# Storage that is full from now on: every write the page asks for is refused as a browser
# refuses one over its quota.
FULL = r"""
IDBObjectStore.prototype.put = function () {
  throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
};
true
"""

# Storage refused altogether, as some private windows do.
REFUSED = r"""
IDBFactory.prototype.open = function () {
  throw new DOMException("The user denied permission to access the database.",
                         "SecurityError");
};
"""


# The caption element's aria-live and its text.
CAPTION = """(() => { const c = document.getElementById("votri-caption");
                   return [c.getAttribute("aria-live"), c.textContent]; })()"""


class Site:
    """The site on 127.0.0.1 at a port of its own, for as long as the test runs."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm", ".js": "text/javascript"}

        def end_headers(self):
            self.send_header("Cache-Control", "no-store")
            super().end_headers()

        def log_message(self, *args):
            pass

    def __init__(self, folder):
        handler = functools.partial(self.Handler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def setUp(self):
        self.browser = devtools.Browser(["--window-size=1024,800"])
        self.addCleanup(self.browser.close)
        self.page = self.browser.page()
        self.addCleanup(self.page.close)
        self.page.send("Runtime.enable")

    def tearDown(self):
        problems = []
        while not self.page.events.empty():
            event = self.page.events.get()
            if event["method"] == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                problems.append(details.get("exception", {}).get("description", details["text"]))
        self.assertEqual(problems, [], "the page threw")

    # ---- the page ----

    def open(self):
        self.page.go(self.site.url)
        self.wait_prompt(MENU)

    def reload(self):
        self.page.send("Page.reload", ignoreCache=True)
        time.sleep(0.2)
        self.wait_prompt(MENU)

    def text(self):
        return self.page.evaluate('document.getElementById("votri-text")?.textContent ?? ""')

    def last_line(self):
        lines = [line for line in (self.text() or "").split("\n") if line.strip()]
        return lines[-1] if lines else ""

    def wait_prompt(self, prompt, timeout=30):
        """Waits until the screen's last line is the prompt, the program waiting at it."""
        deadline = time.monotonic() + timeout
        while self.last_line() != prompt:
            if time.monotonic() > deadline:
                self.fail(f"no {prompt!r} within {timeout} s; the screen:\n{self.text()}")
            time.sleep(0.02)

    def answer(self, line, prompt):
        self.page.type(line)
        self.page.enter()
        self.wait_prompt(prompt)

    def click(self):
        box = self.page.evaluate("(() => { const r = document.getElementById('votri-screen')"
                                 ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                 "r.y + r.height / 2]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.page.send("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1],
                           button="left", clickCount=1)

    def start_sound(self):
        """A click lets the page play; the tap then counts what is heard."""
        self.assertFalse(self.page.evaluate('document.getElementById("votri-hint").hidden'))
        self.click()
        self.page.wait_for("Module.votriPage.audio.ready")
        self.assertTrue(self.page.evaluate('document.getElementById("votri-hint").hidden'))
        self.page.evaluate(TAP)

    def heard(self):
        return self.page.evaluate("window.votriHeard")

    def stored(self, name):
        value = self.page.evaluate(STORED % name)
        return None if value is None else bytes(value)

    # ---- the tests ----

    def test_start_up_picture_is_the_window_consoles(self):
        self.open()
        self.assertEqual(self.text().split("\n")[:4], [
            "***** Initializing *****", "*****TESTING SOUND CARD PORT: 220H *****", "", MENU])
        self.assertEqual(self.text().count("\n"), 30)
        box = self.page.evaluate("(() => { const r = document.getElementById('votri-screen')"
                                 ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height,"
                                 " devicePixelRatio]; })()")
        self.assertEqual(box[2:], [640, 480, 1])  # 1x: twice would not fit in 1024x800
        width, height, shot = devtools.decode_png(self.page.screenshot(box[:4]))
        reference_width, _, reference = reference_frame()
        self.assertEqual((width, height), (640, 480))
        wrong = [i for i, (got, want) in enumerate(zip(shot, reference)) if got != want]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} pixels differ; the first at "
                         f"{[(i % reference_width, i // reference_width) for i in wrong[:5]]}")

    def test_the_picture_takes_the_largest_whole_scale_that_fits_with_sharp_pixels(self):
        self.open()
        for width, height, scale in ((1400, 1200, 2), (2000, 1600, 3), (1279, 1000, 1)):
            with self.subTest(window=(width, height)):
                self.page.send("Emulation.setDeviceMetricsOverride", width=width,
                               height=height, deviceScaleFactor=1, mobile=False)
                self.page.wait_for(f"document.getElementById('votri-screen')"
                                   f".getBoundingClientRect().width === {640 * scale}")
                box = self.page.evaluate(
                    "(() => { const r = document.getElementById('votri-screen')"
                    ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
                self.assertEqual(box[2:], [640 * scale, 480 * scale])
                shot_width, _, shot = devtools.decode_png(self.page.screenshot(box))
                _, _, reference = reference_frame()
                # Every picture pixel is a scale x scale block of its colour: no smoothing.
                wrong = [(x, y) for y in range(0, 480, 7) for x in range(640)
                         for dy in range(scale) for dx in range(scale)
                         if shot[(y * scale + dy) * shot_width + x * scale + dx]
                         != reference[y * 640 + x]]
                self.assertEqual(wrong[:5], [], f"{len(wrong)} pixels differ")

    def test_taught_statement_saved_is_there_after_a_reload_and_each_reply_is_heard(self):
        self.open()
        self.start_sound()
        before = self.heard()
        self.answer("HELLO THERE", TEACH)  # "I DONT KNOW A RESPONSE FOR HELLO THERE"
        self.assertGreater(self.heard(), before)
        self.answer("HI", MENU)
        self.answer("SAVE", "Name of file to save data to:?")
        self.answer("WEBTEST", MENU)
        kept = self.stored("compiler/WEBTEST.dat")  # as the drive has it
        self.assertEqual(kept, bytes(self.page.evaluate(
            'Array.from(Module.FS.readFile("/c/compiler/WEBTEST.dat"))')))
        self.assertIn(b"HELLO THERE", kept)

        self.reload()
        self.start_sound()
        self.answer("LOAD", "Name of file to load:?")
        self.answer("WEBTEST", MENU)
        before = self.heard()
        self.answer("HELLO THERE", "Change,Delete,or enter?")
        self.assertIn("\nHI.\n", self.text())
        self.assertGreater(self.heard(), before)  # the response, spoken
        self.assertEqual(self.page.evaluate(CAPTION), ["polite", "HI"])  # and its words

        self.page.enter()
        self.wait_prompt(MENU)
        self.answer("STOP", CHAT)
        before = self.heard()
        self.answer("WHAT IS YOUR NAME", CHAT)  # "I AM VOTRI"
        self.assertGreater(self.heard(), before)

    def test_ctrl_c_breaks_a_phrase_and_its_sound_stops(self):
        self.open()
        self.start_sound()
        self.answer("STOP", CHAT)
        before = self.heard()
        self.page.type("WHAT TIME IS IT")  # a reply of eleven words
        self.page.enter()
        self.page.wait_for(f"window.votriHeard > {before}", timeout=10)
        at_break = self.heard()
        self.page.key("c", code="KeyC", modifiers=CTRL)
        self.wait_prompt("Hit any key to return to system", timeout=10)
        self.assertIn("*Break*", self.text())
        self.page.wait_for("Module.votriPage.audio.drained()", timeout=1)
        time.sleep(0.2)  # what was on its way to the tap when the sound stopped
        stopped = self.heard()
        rate = self.page.evaluate("Module.votriPage.audio.context.sampleRate")
        # At once: less than the 80 ms the page keeps queued ahead, let alone the phrase's 3 s.
        self.assertLess(stopped - at_break, 0.03 * rate)
        time.sleep(0.5)
        self.assertEqual(self.heard(), stopped)  # and nothing more
        self.assertNotIn("I DO NOT KNOW VOTRI DOES NOT HAVE THE NEED FOR TIME",
                         self.page.evaluate('document.getElementById("votri-caption")'
                                            '.textContent'))

    def test_a_table_file_is_downloaded_and_one_added_from_the_computer_is_loaded(self):
        self.open()
        kept = self.save_first_table()
        with tempfile.TemporaryDirectory(prefix="votri-files-") as folder:
            downloads = os.path.join(folder, "downloads")
            os.mkdir(downloads)
            self.page.send("Browser.setDownloadBehavior", behavior="allow",
                           downloadPath=downloads)
            self.page.evaluate('document.getElementById("votri-tables").focus(); '
                               'document.getElementById("votri-tables").value = "WEBTEST.dat"; '
                               'document.getElementById("votri-download").click(); true')
            downloaded = os.path.join(downloads, "WEBTEST.dat")
            deadline = time.monotonic() + 10
            while not os.path.exists(downloaded) and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(downloaded, "rb") as file:
                self.assertEqual(file.read(), kept)

            # The same table under another name, from the computer: c:\compiler\Other.dat.
            chosen = os.path.join(folder, "Other.table.dat")
            shutil.copy(downloaded, chosen)
            root = self.page.send("DOM.getDocument")["root"]["nodeId"]
            node = self.page.send("DOM.querySelector", nodeId=root,
                                  selector="#votri-file")["nodeId"]
            self.page.send("DOM.setFileInputFiles", nodeId=node, files=[chosen])
            self.page.wait_for('document.getElementById("votri-notice").textContent'
                               '.includes("Other.dat")')
        self.assertEqual(self.stored("compiler/Other.dat"), kept)  # kept for later visits

        self.answer("LOAD", "Name of file to load:?")  # and on the drive at once
        self.answer("other", MENU)  # DOS names match without regard to case
        self.answer("HELLO THERE", "Change,Delete,or enter?")
        self.assertIn("\nHI.\n", self.text())

    def test_alt_enter_and_the_button_switch_full_screen_and_type_nothing(self):
        self.open()
        full = "document.fullscreenElement?.id ?? ''"
        self.page.key("Enter", code="Enter", modifiers=1)  # Alt
        self.page.wait_for(f"{full} === 'votri-stage'")
        self.page.key("Enter", code="Enter", modifiers=1)
        self.page.wait_for(f"{full} === ''")
        self.page.evaluate('document.getElementById("votri-fullscreen").click(); true')
        self.page.wait_for(f"{full} === 'votri-stage'")
        self.assertEqual(self.last_line(), MENU)  # no key reached the program
        self.assertEqual(self.page.evaluate("document.activeElement.id"), "votri-screen")

    def save_first_table(self):
        """Teaches one statement, saves the table as WEBTEST and gives the file stored."""
        self.answer("HELLO THERE", TEACH)
        self.answer("HI", MENU)
        self.answer("SAVE", "Name of file to save data to:?")
        self.answer("WEBTEST", MENU)
        return self.stored("compiler/WEBTEST.dat")

    def save_second_table(self):
        """Teaches a second statement and saves the table: the disk is full, as the error
        handler says before the program quits."""
        self.answer("GOOD MORNING", TEACH)
        self.answer("MORNING", MENU)
        self.answer("SAVE", "Name of file to save data to:?")
        self.answer("WEBTEST", "Press any key to quit....")
        self.assertIn("\nSorry, the disk is full.\n", self.text())

    def test_full_storage_is_a_full_disk_and_the_old_file_stays(self):
        self.open()
        kept = self.save_first_table()
        self.assertIn(b"HELLO THERE", kept)
        self.page.evaluate(FULL)
        self.save_second_table()
        self.assertEqual(self.stored("compiler/WEBTEST.dat"), kept)
        self.assertEqual(bytes(self.page.evaluate(
            'Array.from(Module.FS.readFile("/c/compiler/WEBTEST.dat"))')), kept)

        self.reload()  # the storage has room again
        self.answer("LOAD", "Name of file to load:?")
        self.answer("WEBTEST", MENU)
        self.answer("GOOD MORNING", TEACH)  # not in the file kept

    def test_storage_refused_from_the_start_is_a_full_disk(self):
        self.page.send("Page.addScriptToEvaluateOnNewDocument", source=REFUSED)
        self.open()  # the program runs without the storage
        self.answer("HELLO THERE", TEACH)
        self.answer("HI", MENU)
        self.save_second_table()
        self.assertFalse(self.page.evaluate(
            'Module.FS.analyzePath("/c/compiler/WEBTEST.dat").exists'))


@functools.lru_cache(maxsize=None)
def reference_frame():
    """The window console's picture of the start-up screen, on a drive of its own."""
    with tempfile.TemporaryDirectory(prefix="votri-reference-") as drive:
        shutil.copytree(os.path.join(VOICE_BANK, "compiler"), os.path.join(drive, "compiler"))
        environment = {k: v for k, v in os.environ.items() if k != "BLASTER"}
        ppm = subprocess.run([REFERENCE_FRAME, drive], check=True, capture_output=True,
                             env=environment, timeout=60).stdout
    return devtools.read_ppm(ppm)


def main():
    global SITE, REFERENCE_FRAME, VOICE_BANK
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    SITE, REFERENCE_FRAME, VOICE_BANK = sys.argv[1:4]
    if not os.path.exists(os.path.join(SITE, "votri.wasm")):
        print(f"no built site in {SITE} (scripts/web --build)")
        return 77
    if not shutil.which("chromium") and not os.path.exists(devtools.CHROMIUM):
        print("chromium is missing")
        return 77
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[4:], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
