// The page around the program: the canvas it draws in, the keys it reads, the sound card's
// output through WebAudio, and drive C: kept in the browser's storage. The program (votri.js,
// built to WebAssembly) finds all of it on Module.
"use strict";

(function () {
  // Where the program's drive C: stands in its file system: the voice bank comes there with
  // the page (votri.data), and what the program wrote in earlier visits is put over it.
  const DRIVE_ROOT = "/c";
  const TABLE_FOLDER = DRIVE_ROOT + "/compiler";
  const WIDTH = 640;
  const HEIGHT = 480;

  const $ = (id) => document.getElementById(id);
  const canvas = $("votri-screen");
  const stage = $("votri-stage");
  const context = canvas.getContext("2d", { alpha: false });
  const picture = context.createImageData(WIDTH, HEIGHT);

  // ---- Drive C: in IndexedDB: one record per file, its name relative to the root ----

  const storage = {
    db: null,  // stays null where the browser refuses storage (some private windows)

    open() {
      return new Promise((resolve) => {
        let request;
        try {
          request = indexedDB.open("votri", 1);
        } catch (refused) {
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore("drive-c");
        request.onsuccess = () => resolve((this.db = request.result));
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      });
    },

    // Every kept file as [name, bytes].
    all() {
      if (!this.db) return Promise.resolve([]);
      return new Promise((resolve) => {
        const files = [];
        const cursor = this.db.transaction("drive-c").objectStore("drive-c").openCursor();
        cursor.onsuccess = () => {
          const at = cursor.result;
          if (!at) return resolve(files);
          files.push([at.key, at.value]);
          at.continue();
        };
        cursor.onerror = () => resolve(files);
      });
    },

    // True once the bytes are kept; false when the storage is full or refused.
    keep(name, bytes) {
      if (!this.db) return Promise.resolve(false);
      return new Promise((resolve) => {
        let transaction;
        try {
          transaction = this.db.transaction("drive-c", "readwrite");
          transaction.objectStore("drive-c").put(bytes, name);
        } catch (refused) {
          resolve(false);
          return;
        }
        transaction.oncomplete = () => resolve(true);
        transaction.onabort = () => resolve(false);
        transaction.onerror = () => resolve(false);
      });
    },
  };

  function writeToDrive(name, bytes) {
    const path = DRIVE_ROOT + "/" + name;
    Module.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
    Module.FS.writeFile(path, bytes);
  }

  // What the program wrote in earlier visits is read before it starts, and put on the
  // drive over what came with the page, just before the program runs.
  let storedFiles = [];

  function readStoredFiles() {
    Module.addRunDependency("votri-storage");
    storage.open()
      .then(() => storage.all())
      .then((files) => { storedFiles = files; })
      .catch((problem) => console.warn("votri: stored files not read:", problem))
      .finally(() => Module.removeRunDependency("votri-storage"));
  }

  function restoreDrive() {
    storedFiles.forEach(([name, bytes]) => writeToDrive(name, bytes));
    storedFiles = [];
  }

  // ---- The picture ----

  // The largest whole scale of device pixels that fits, as the window console places it;
  // smaller than the picture, as large as fits.
  function fitPicture() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === stage;
    const bar = full ? 0 : $("votri-bar").offsetHeight + $("votri-caption").offsetHeight;
    const width = Math.floor(window.innerWidth * ratio);
    const height = Math.floor(Math.max(window.innerHeight - bar, HEIGHT / 4) * ratio);
    const scale = Math.min(Math.floor(width / WIDTH), Math.floor(height / HEIGHT));
    let w = WIDTH * scale;
    let h = HEIGHT * scale;
    if (scale === 0) {
      w = Math.min(width, Math.floor((height * WIDTH) / HEIGHT));
      h = Math.floor((w * HEIGHT) / WIDTH);
    }
    canvas.style.width = w / ratio + "px";
    canvas.style.height = h / ratio + "px";
  }

  let firstFrame = true;

  function showPicture(rgba) {
    picture.data.set(rgba);
    context.putImageData(picture, 0, 0);
    if (firstFrame) {
      firstFrame = false;
      performance.mark("votri-first-frame");
      // Making the audio context takes a while: after the first frame, not before it.
      setTimeout(() => audio.create(), 0);
    }
  }

  function showText(lines) {
    $("votri-text").textContent = lines;
  }

  function showNotice(text) {
    $("votri-notice").textContent = "votri: " + text;
    console.warn("votri: " + text);
  }

  function showCaption(text) {
    $("votri-caption").textContent = text;
  }

  // ---- Sound: the card's frames to an AudioWorklet that plays them at the card's rate ----

  const audio = {
    context: null,
    node: null,
    ready: false,     // the worklet is loaded and the context has run since a key or click
    unlocked: false,  // a key or click came: the browser lets the context run
    queued: 0,        // frames posted and not yet taken by the worklet
    restTimer: 0,

    create() {
      if (this.context) return;
      try {
        this.context = new AudioContext({ latencyHint: "interactive" });
      } catch (unavailable) {
        showNotice("no audio output in this browser; going on without sound");
        return;
      }
      this.context.audioWorklet.addModule("votri-audio-worklet.js").then(() => {
        this.node = new AudioWorkletNode(this.context, "votri-card",
                                         { numberOfInputs: 0, outputChannelCount: [2] });
        this.node.port.onmessage = (event) => this.taken(event.data);
        this.node.connect(this.context.destination);
        if (this.unlocked) this.start();
      }, (problem) => showNotice("no sound: " + problem));
    },

    // The first key or click lets the browser play.
    unlock() {
      if (this.unlocked) return;
      this.unlocked = true;
      $("votri-hint").hidden = true;
      if (!this.context) this.create();
      if (this.node) this.start();
    },

    start() {
      this.context.resume().then(() => {
        this.ready = true;
        wake();
      });
    },

    // Frames at this rate the card may play now: a little ahead of what is heard. Before
    // the browser lets sound play, any amount: it is dropped, never queued to play late.
    room(rate) {
      if (!this.ready) return 1 << 30;
      const lead = Math.ceil(rate * 0.08);
      return Math.max(0, lead - this.queued);
    },

    // Left/right samples at rate frames a second.
    play(stereo, rate) {
      if (!this.ready) return;
      this.queued += stereo.length / 2;
      this.node.port.postMessage({ stereo, rate }, [stereo.buffer]);
      this.keepAwake();
    },

    stop() {
      if (!this.node) return;
      this.queued = 0;
      this.node.port.postMessage({ stop: true });
    },

    // True when everything posted has been heard.
    drained() {
      return !this.ready || this.queued === 0;
    },

    taken(message) {
      this.queued = Math.max(0, this.queued - message.taken);
      wake();
    },

    // While nothing plays for a while, the context is suspended: no audio thread runs while
    // the program waits at a prompt.
    keepAwake() {
      clearTimeout(this.restTimer);
      if (this.context.state !== "running") this.context.resume();
      this.restTimer = setTimeout(() => this.rest(), 2000);
    },

    rest() {
      if (this.queued > 0) {
        this.restTimer = setTimeout(() => this.rest(), 500);
        return;
      }
      this.restTimer = 0;
      this.context.suspend();
    },
  };

  // Wakes the program where it waits for a key, the audio side or a deadline.
  function wake() {
    if (Module.votriWake) Module.votriWake();
  }

  // ---- Keys ----

  // The web console, once the program has made it, and where it takes a key's name.
  const program = { console: 0, keyName: 0, keyNameSize: 0 };
  const encoder = new TextEncoder();

  // Hands the key to the program; true when it is a key to the program. The program may be
  // suspended in its wait: this calls into it directly, as a call that never waits.
  function sendKey(name, modifiers) {
    const bytes = encoder.encode(name);
    if (!program.console || bytes.length >= program.keyNameSize) return false;
    Module.HEAPU8.set(bytes, program.keyName);
    Module.HEAPU8[program.keyName + bytes.length] = 0;
    return Module._votri_page_key(program.console, program.keyName, modifiers) !== 0;
  }

  const KEY_CTRL = 1;
  const KEY_ALT = 2;
  const KEY_META = 4;

  function fullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }

  function onKey(event) {
    audio.unlock();
    if (event.target !== canvas && event.target !== document.body) return;  // the controls
    if (event.isComposing) return;
    if (event.key === "Enter" && event.altKey && !event.ctrlKey) {
      event.preventDefault();
      if (!event.repeat) fullScreen();
      return;
    }
    const modifiers = (event.ctrlKey ? KEY_CTRL : 0) | (event.altKey ? KEY_ALT : 0) |
                      (event.metaKey ? KEY_META : 0);
    if (sendKey(event.key, modifiers)) {
      event.preventDefault();
      wake();
    }
  }

  // ---- Table files: download one, add one from the computer ----

  function tableNames() {
    let names = [];
    try {
      names = Module.FS.readdir(TABLE_FOLDER);
    } catch (missing) {
      return [];
    }
    return names.filter((n) => /\.dat$/i.test(n) && n.toLowerCase() !== "words.dat").sort();
  }

  function listTables() {
    const select = $("votri-tables");
    const chosen = select.value;
    select.replaceChildren(...tableNames().map((name) => new Option(name, name)));
    if (chosen) select.value = chosen;
  }

  function downloadTable() {
    listTables();
    const name = $("votri-tables").value;
    if (!name) {
      showNotice("no table file on drive C: yet (SAVE writes one)");
      return;
    }
    const bytes = Module.FS.readFile(TABLE_FOLDER + "/" + name);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    canvas.focus();
  }

  // A file from the computer becomes c:\compiler\NAME.dat, NAME being its name up to the
  // first dot; an existing file of that name in any case is replaced.
  function tableNameFor(fileName) {
    const name = fileName.replace(/^.*[\\/]/, "").split(".")[0];
    if (!/^[A-Za-z0-9_\-!#$%&'()@^`{}~]{1,64}$/.test(name)) return null;
    const existing = tableNames().find((n) => n.toLowerCase() === (name + ".dat").toLowerCase());
    return existing || name + ".dat";
  }

  async function addTables(files) {
    for (const file of files) {
      const name = tableNameFor(file.name);
      if (!name) {
        showNotice(`"${file.name}" cannot be a table file's name on drive C:`);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      const kept = await storage.keep("compiler/" + name, bytes);
      writeToDrive("compiler/" + name, bytes);
      showNotice(`added c:\\compiler\\${name}: LOAD reads it as ${name.replace(/\.dat$/i, "")}` +
                 (kept ? "" : " (for this visit only: the browser's storage is full or refused)"));
    }
    listTables();
    canvas.focus();
  }

  function onDrop(event) {
    event.preventDefault();
    document.body.classList.remove("votri-drop");
    if (event.dataTransfer.files.length) addTables(event.dataTransfer.files);
  }

  // ---- Set-up ----

  window.Module = {
    arguments: ["--drive-c", DRIVE_ROOT],
    preRun: [readStoredFiles],
    onRuntimeInitialized: restoreDrive,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    votriPage: {
      attach: (webConsole, keyName, keyNameSize) => {
        Object.assign(program, { console: webConsole, keyName, keyNameSize });
      },
      showPicture,
      showText,
      showNotice,
      showCaption,
      keep: (name, bytes) => storage.keep(name, bytes),
      audio,
    },
  };

  document.addEventListener("keydown", onKey);
  document.addEventListener("mousedown", () => audio.unlock());
  stage.addEventListener("click", () => canvas.focus());
  $("votri-fullscreen").addEventListener("click", fullScreen);
  $("votri-download").addEventListener("click", downloadTable);
  $("votri-tables").addEventListener("focus", listTables);
  $("votri-add").addEventListener("click", () => $("votri-file").click());
  $("votri-file").addEventListener("change", (event) => {
    addTables(Array.from(event.target.files));
    event.target.value = "";
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("votri-drop");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("votri-drop"));
  document.addEventListener("drop", onDrop);
  window.addEventListener("resize", fitPicture);
  document.addEventListener("fullscreenchange", fitPicture);
  fitPicture();
  canvas.focus();
})();
