#!/usr/bin/env python3
"""The web page's figures in headless Chromium, the site served on 127.0.0.1:

    benchmarks/web_page.py [SITE] [--runs N]

SITE is the built site (dist/web after scripts/web --build). Prints

  - page load to the first frame: navigation start to the first picture drawn, each run in a
    new (cold) profile;
  - key to program: a key's keydown event to the program's echo of it reaching the page (the
    program has taken the key, placed it on the screen and shown the screen);
  - Enter to the first rendered sample: the Enter that ends a chat line ("HI") to the first
    sample of the reply that the page's AudioWorklet renders, seen by a tap on its output;
  - transfer size: every file of the site compressed with gzip -9, as a server would send it;
  - the renderer's CPU while the program waits at a prompt, with the timers and animation
    frames that ran meanwhile.

Goals: first frame <= 150 ms; key to program <= 5 ms median; Enter to first sample <= 30 ms
median; the whole site <= 3 MB gzipped; at a prompt, no timer and no animation frame.
"""
import argparse
import gzip
import os
import statistics
import sys
import time

try:
    import websocket  # noqa: F401
except ImportError:
    if sys.executable != "/usr/bin/python3" and os.access("/usr/bin/python3", os.X_OK):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("python3-websocket is missing")

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import devtools  # noqa: E402
from page_test import CHAT, MENU, Site  # noqa: E402

# Before the page's own script: the times of the keys, of the texts shown, of the first loud
# sample rendered, and counts of the timers and animation frames that fire.
PROBE = r"""
window.votriProbe = { keys: [], texts: [], timers: 0, frames: 0 };
document.addEventListener("keydown", (e) => votriProbe.keys.push(e.timeStamp), true);
const setTimeoutBefore = window.setTimeout;
window.setTimeout = function (f, ...rest) {
  return setTimeoutBefore.call(this, function () { votriProbe.timers++; f.apply(this, arguments); }, ...rest);
};
const setIntervalBefore = window.setInterval;
window.setInterval = function (f, ...rest) {
  return setIntervalBefore.call(this, function () { votriProbe.timers++; f.apply(this, arguments); }, ...rest);
};
const frameBefore = window.requestAnimationFrame;
window.requestAnimationFrame = function (f) {
  return frameBefore.call(this, (t) => { votriProbe.frames++; f(t); });
};
"""

# After start-up: each text the page shows is timed.
TIME_TEXTS = r"""
(() => {
  const show = Module.votriPage.showText;
  Module.votriPage.showText = (lines) => { votriProbe.texts.push(performance.now()); show(lines); };
  return true;
})()
"""

# A tap on the page's sound: the time the first sample above silence is rendered after each
# reset of window.votriSoundAt to 0.
TAP = r"""
(async () => {
  const audio = Module.votriPage.audio;
  const code = `registerProcessor("votri-first-sample", class extends AudioWorkletProcessor {
    process(inputs) {
      const left = inputs[0][0];
      if (left && left.some((v) => Math.abs(v) > 0.001)) this.port.postMessage(0);
      return true;
    }
  });`;
  await audio.context.audioWorklet.addModule(
      URL.createObjectURL(new Blob([code], {type: "application/javascript"})));
  const tap = new AudioWorkletNode(audio.context, "votri-first-sample");
  audio.node.connect(tap).connect(new GainNode(audio.context, {gain: 0}))
       .connect(audio.context.destination);
  window.votriSoundAt = 0;
  tap.port.onmessage = () => { if (!window.votriSoundAt) window.votriSoundAt = performance.now(); };
  return true;
})()
"""


def text(page):
    return page.evaluate('document.getElementById("votri-text")?.textContent ?? ""')


def wait_prompt(page, prompt, timeout=30):
    deadline = time.monotonic() + timeout
    while True:
        lines = [line for line in text(page).split("\n") if line.strip()]
        if lines and lines[-1] == prompt:
            return
        if time.monotonic() > deadline:
            raise RuntimeError(f"no {prompt!r}; the screen:\n{text(page)}")
        time.sleep(0.01)


def open_page(browser, site):
    page = browser.page()
    page.send("Page.enable")
    page.send("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
    page.go(site.url)
    wait_prompt(page, MENU)
    return page


def first_frame(site, runs):
    times = []
    for _ in range(runs):
        with devtools.Browser(["--window-size=1024,800"]) as browser:
            page = open_page(browser, site)
            times.append(page.evaluate(
                'performance.getEntriesByName("votri-first-frame")[0].startTime'))
            page.close()
    return times


def key_to_program(page, runs):
    """Each key typed at the menu prompt: keydown to the echo shown."""
    page.evaluate(TIME_TEXTS)
    times = []
    for i in range(runs):
        page.evaluate("votriProbe.keys = []; votriProbe.texts = []; true")
        page.type("ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i % 26])
        page.wait_for("votriProbe.texts.length > 0 && votriProbe.keys.length > 0")
        times.append(page.evaluate("votriProbe.texts[0] - votriProbe.keys[0]"))
    for _ in range(runs):
        page.key("Backspace")
    return times


def enter_to_sound(page, runs):
    page.evaluate(TAP)
    page.type("STOP")
    page.enter()
    wait_prompt(page, CHAT)
    times = []
    for _ in range(runs):
        page.wait_for("Module.votriPage.audio.drained()")
        page.type("HI")
        page.evaluate("votriProbe.keys = []; window.votriSoundAt = 0; true")
        page.enter()
        page.wait_for("window.votriSoundAt > 0", timeout=10)
        times.append(page.evaluate("window.votriSoundAt - votriProbe.keys[0]"))
        wait_prompt(page, CHAT)
    return times


def idle(page, cpu_so_far, seconds):
    """The renderer's CPU seconds, and the timers and animation frames, over an idle wait."""
    time.sleep(3)  # the sound's context rests 2 s after the last sound
    before = cpu_so_far()
    page.evaluate("votriProbe.timers = 0; votriProbe.frames = 0; true")
    time.sleep(seconds)
    after = cpu_so_far()
    fired = page.evaluate("[votriProbe.timers, votriProbe.frames]")
    return after - before, fired


def renderer_cpu(browser):
    """CPU seconds of the renderer processes so far, from the browser's process list."""
    import json
    import urllib.request
    with urllib.request.urlopen(f"http://127.0.0.1:{browser.port}/json/version") as answer:
        url = json.load(answer)["webSocketDebuggerUrl"]
    target = devtools.Page(url)
    try:
        processes = target.send("SystemInfo.getProcessInfo")["processInfo"]
    finally:
        target.close()
    return sum(p["cpuTime"] for p in processes if p["type"] == "renderer")


def transfer_size(site):
    sizes = {}
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as file:
            sizes[name] = len(gzip.compress(file.read(), compresslevel=9))
    return sizes


def summary(times):
    return (f"median {statistics.median(times):6.1f} ms  min {min(times):6.1f}  "
            f"max {max(times):6.1f}  (n={len(times)})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site", nargs="?",
                        default=os.path.join(HERE, "..", "dist", "web"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    site = Site(args.site)
    try:
        print(f"page load to first frame (cold profile, loopback): "
              f"{summary(first_frame(site, args.runs))}")
        with devtools.Browser(["--window-size=1024,800"]) as browser:
            page = open_page(browser, site)
            page.send("Input.dispatchMouseEvent", type="mousePressed", x=300, y=200,
                      button="left", clickCount=1)
            page.send("Input.dispatchMouseEvent", type="mouseReleased", x=300, y=200,
                      button="left", clickCount=1)
            page.wait_for("Module.votriPage.audio.ready")
            print(f"key to program (keydown to the echo shown): "
                  f"{summary(key_to_program(page, 3 * args.runs))}")
            print(f"Enter to first rendered sample (chat reply HI): "
                  f"{summary(enter_to_sound(page, args.runs))}")
            cpu, (timers, frames) = idle(page, lambda: renderer_cpu(browser), 5)
            print(f"renderer CPU at a prompt: {cpu:.3f} s in 5 s ({100 * cpu / 5:.2f} %); "
                  f"timers fired {timers}, animation frames {frames}")
            page.close()
        sizes = transfer_size(args.site)
        for name, size in sizes.items():
            print(f"  {name:26} {size:9,d} bytes gzipped")
        print(f"transfer size (gzip -9): {sum(sizes.values()):,d} bytes "
              f"({sum(sizes.values()) / 1e6:.2f} MB)")
    finally:
        site.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
