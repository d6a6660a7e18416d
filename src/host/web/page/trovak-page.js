// The page around trovak: it gathers the files and the command line, starts
// each run as a fresh instance of the program (trovak.js, trovak.wasm) and is
// the `page` object that the web host calls for the canvas, keys, sound,
// output and the end of the run.
//
// For tests and links the URL can carry a whole run:
//   ?files=a.asc,textures.dat,B.TGA&args=a.asc,9,3,2,1&keys=k.txt
// fetches each file (relative to the page) into the program's folder and runs
// `trovak --keys k.txt a.asc 9 3 2 1`. &capture=1 keeps every frame shown and
// every text screen captured as PNG, &trace=1 the machine's trace.
//
// What a run leaves on window: trovakExit (the exit status once it has
// ended), trovakFrames (frames shown), trovakFrame(n) and trovakTextScreen(n)
// (PNG data URLs, from 1, with &capture=1), trovakOutput and trovakErrors
// (standard output and error), trovakTrace, trovakTones (the speaker's
// frequencies, 0 for silence), trovakTimes (when the first text came and the
// run ended, in ms from the page's start), trovakError (why a run could not
// start).
"use strict";

(() => {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const statusLine = document.getElementById("status");
  const output = document.getElementById("output");
  const sceneSelect = document.getElementById("scene");
  const sampleScenes = document.getElementById("sample-scenes");
  const userScenes = document.getElementById("user-scenes");
  const yourFiles = document.getElementById("your-files");
  const dropZone = document.getElementById("drop-zone");
  const linkNote = document.getElementById("link-note");

  // The browser keeps these for itself: reload, full screen, developer tools.
  const BROWSER_KEYS = new Set(["F5", "F11", "F12"]);
  const KEY_PRESS = 1, KEY_RELEASE = 2, FOCUS_LOST = 3;

  let sampleNames = [];
  let userFiles = new Map();  // name -> Uint8Array
  let current = null;         // the run that owns the canvas and the keys

  // The program is compiled once; each run instantiates it anew.
  const compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("trovak.wasm")).catch(
        () => fetch("trovak.wasm").then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)))
    : fetch("trovak.wasm").then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));

  // The PC speaker: one square wave whose frequency the program sets.
  const speaker = {
    context: null,
    oscillator: null,
    gain: null,
    hertz: 0,
    start() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.oscillator = this.context.createOscillator();
      this.oscillator.type = "square";
      this.gain = this.context.createGain();
      this.gain.gain.value = 0;
      this.oscillator.connect(this.gain).connect(this.context.destination);
      this.oscillator.start();
    },
    set(hertz) {
      this.hertz = hertz;
      this.start();
      if (!this.context) return;
      const now = this.context.currentTime;
      if (hertz > 0) this.oscillator.frequency.setValueAtTime(hertz, now);
      this.gain.gain.setValueAtTime(hertz > 0 ? 0.08 : 0, now);
    },
    // Browsers start sound only after a gesture: each key or click may be it.
    wake() {
      this.start();
      if (this.context && this.context.state === "suspended") this.context.resume();
    },
  };
  window.trovakSpeaker = speaker;

  const latin1 = new TextDecoder("latin1");
  const never = () => new Promise(() => {});

  // A message channel gives the browser a turn without the timers' clamping.
  const turns = new MessageChannel();
  const turnWaiters = [];
  turns.port1.onmessage = () => turnWaiters.shift()?.();

  class Run {
    constructor({ capture, trace }) {
      this.capture = capture;
      this.tracing = trace;
      this.stopped = false;
      this.keys = [];
      this.frames = [];
      this.textScreens = [];
      window.trovakExit = undefined;
      window.trovakError = undefined;
      window.trovakFrames = 0;
      window.trovakOutput = "";
      window.trovakErrors = "";
      window.trovakTrace = "";
      window.trovakTones = [];
      // Milliseconds from the page's start: the first text, the end.
      window.trovakTimes = {};
      window.trovakFrame = (n) => this.frames[n - 1] ?? null;
      window.trovakTextScreen = (n) => this.textScreens[n - 1] ?? null;
      window.trovakTextScreens = () => this.textScreens.length;
      output.textContent = "";
    }

    // Called by the web host (src/host/web/page.cpp).
    write(stream, bytes) {
      if (this.stopped) return;
      window.trovakTimes.firstOutput ??= performance.now();
      const text = latin1.decode(bytes);
      if (stream === 1) window.trovakOutput += text;
      else window.trovakErrors += text;
      const span = document.createElement("span");
      if (stream !== 1) span.className = "stderr";
      span.textContent = text;
      output.appendChild(span);
      output.scrollTop = output.scrollHeight;
    }
    trace(line) {
      if (this.tracing) window.trovakTrace += line + "\n";
    }
    show(pixels, width, height) {
      if (this.stopped) return;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    frameShown() {
      if (this.stopped) return;
      window.trovakFrames += 1;
      if (this.capture) this.frames.push(canvas.toDataURL("image/png"));
    }
    textScreenShown() {
      if (this.capture && !this.stopped) this.textScreens.push(canvas.toDataURL("image/png"));
    }
    nextKey() {
      return this.keys.shift() ?? null;
    }
    waitRefresh() {
      return this.stopped ? never() : new Promise((resolve) => requestAnimationFrame(() => resolve()));
    }
    sleep(milliseconds) {
      return this.stopped ? never() : new Promise((resolve) => setTimeout(resolve, milliseconds));
    }
    yield() {
      if (this.stopped) return never();
      return new Promise((resolve) => {
        turnWaiters.push(resolve);
        turns.port2.postMessage(0);
      });
    }
    sound(hertz) {
      if (this.stopped) return;
      window.trovakTones.push(hertz);
      speaker.set(hertz);
    }
    ended(status) {
      if (this.stopped) return;
      this.stop();
      window.trovakTimes.ended = performance.now();
      window.trovakExit = status;
      statusLine.textContent = `trovak ended with exit status ${status}.`;
      statusLine.dataset.state = status === 0 ? "ended" : "failed";
    }

    // The page's side.
    stop() {
      this.stopped = true;
      speaker.set(0);
    }
    key(kind, code) {
      if (!this.stopped) this.keys.push({ kind, code });
    }
  }

  // files: [{name, bytes}]; argv: the command line after "trovak".
  async function startRun(files, argv, options = {}) {
    if (current) current.stop();
    const run = new Run(options);
    current = run;
    statusLine.dataset.state = "running";
    statusLine.textContent = `Running: trovak ${argv.join(" ")}`;
    let module;
    try {
      const program = await compiled;
      module = await createTrovak({
        page: run,
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(program, imports).then((instance) => receive(instance, program));
          return {};
        },
        onAbort(what) {
          if (run === current) reportFault(what);
        },
      });
    } catch (error) {
      fail(`trovak could not start: ${error}`);
      return;
    }
    if (run !== current) return;  // another run began meanwhile
    const fs = module.FS;
    fs.mkdir("/scene");
    fs.chdir("/scene");
    for (const { name, bytes } of files) fs.writeFile(name, bytes);
    canvas.focus({ preventScroll: true });
    module.callMain(argv);
  }

  function fail(message) {
    window.trovakError = message;
    statusLine.textContent = message;
    statusLine.dataset.state = "failed";
  }

  // The last part of a path or URL: the name the file gets in the program's folder.
  const baseName = (path) => path.split("/").filter(Boolean).pop() ?? path;
  // A list in the URL's query: parts split at the commas as written, each
  // then decoded, so that %2C is a comma inside a part ("--vbe-modes,0x101%2C0x112").
  function queryList(name) {
    for (const pair of location.search.slice(1).split("&")) {
      const [key, value = ""] = pair.split("=");
      if (decodeURIComponent(key) !== name) continue;
      return value.split(",").map((part) => decodeURIComponent(part.replace(/\+/g, " ")).trim())
        .filter((part) => part !== "");
    }
    return [];
  }

  async function fetchFiles(paths) {
    return Promise.all(paths.map(async (path) => {
      const response = await fetch(path);
      if (!response.ok) throw new Error(`cannot fetch ${path} (HTTP ${response.status})`);
      return { name: baseName(path), bytes: new Uint8Array(await response.arrayBuffer()) };
    }));
  }

  // A run described by the URL.
  async function runFromUrl(query) {
    const files = queryList("files");
    const keys = query.get("keys");
    const argv = queryList("args");
    if (keys) {
      files.push(keys);
      argv.unshift("--keys", baseName(keys));
    }
    let fetched;
    try {
      fetched = await fetchFiles(files);
    } catch (error) {
      fail(error.message);
      return;
    }
    await startRun(fetched, argv, urlSettings(query));
  }

  // What the URL asks to keep of every run: frames and text screens, the trace.
  const urlSettings = (query) => ({ capture: query.get("capture") === "1", trace: query.get("trace") === "1" });

  // The command line of the fields: the scene, the shading and the angles
  // given (a shading is needed before angles, 9 when none is chosen).
  function fieldsCommandLine(scene) {
    const argv = [scene];
    const shading = document.getElementById("shading").value;
    const angles = ["angle-x", "angle-y", "angle-z"].map((id) => document.getElementById(id).value.trim());
    while (angles.length && angles[angles.length - 1] === "") angles.pop();
    if (shading !== "" || angles.length) argv.push(shading === "" ? "9" : shading);
    for (const angle of angles) argv.push(angle === "" ? "0" : angle);
    return argv;
  }

  // A sample's name as the program finds it among the samples (DOS ignores
  // case), or undefined.
  const sampleNamed = (name) => sampleNames.find((sample) => sample.toLowerCase() === name.toLowerCase());

  // The samples a run of the fields' command line can open, and no others,
  // fetched: the scene; with shading 9 the material list, the images it gives
  // for the materials the scene names, and each such image's lighting table
  // (its name up to the first '.', then ".dat"); phong.pal with shading 7,
  // and in the viewer, whose 7 key loads it.
  async function sampleFilesFor(argv) {
    const fetched = new Map();
    const add = async (name) => {
      const sample = sampleNamed(name);
      if (sample === undefined || fetched.has(sample)) return null;
      const [file] = await fetchFiles([`samples/${sample}`]);
      fetched.set(sample, file);
      return latin1.decode(file.bytes);
    };
    const scene = await add(argv[0]);
    const shading = argv.length > 1 ? argv[1] : "9";
    const materialList = shading === "9" ? await add("textures.dat") : null;
    if (scene !== null && materialList !== null) {
      const used = new Set([...scene.matchAll(/Material:\s*"([^"]*)"/g)].map((match) => match[1]));
      for (const line of materialList.split(/\r?\n/)) {
        const entry = /^\s*"([^"]*)"\s*(\S+)/.exec(line);
        if (!entry || !used.has(entry[1])) continue;
        await add(entry[2]);
        await add(`${entry[2].split(".")[0]}.dat`);
      }
    }
    if (shading === "7" || argv.length <= 2) await add("phong.pal");
    return [...fetched].map(([sample, file]) => ({ path: `samples/${sample}`, file }));
  }

  // What the address bar holds: a link that runs the same again, or, for a
  // run of the visitor's own files (which no link can fetch), no run at all;
  // the page's own settings (capture, trace) stay either way.
  function showRunInAddress(query) {
    const settings = new URLSearchParams(location.search);
    const kept = ["capture", "trace"].filter((name) => settings.has(name))
      .map((name) => `${name}=${encodeURIComponent(settings.get(name))}`);
    const parts = [...(query ? [query] : []), ...kept];
    history.replaceState(null, "", parts.length ? `?${parts.join("&")}` : location.pathname);
    linkNote.hidden = query !== null;
  }

  async function runFromFields() {
    const option = sceneSelect.selectedOptions[0];
    if (!option) {
      fail("Choose a scene first: a sample, or a .asc file of your own.");
      return;
    }
    const scene = option.value;
    const argv = fieldsCommandLine(scene);
    const settings = urlSettings(new URLSearchParams(location.search));
    let files;
    if (option.parentElement === userScenes) {
      files = [...userFiles].map(([name, bytes]) => ({ name, bytes }));
      showRunInAddress(null);
    } else {
      let samples;
      try {
        samples = await sampleFilesFor(argv);
      } catch (error) {
        fail(error.message);
        return;
      }
      files = samples.map(({ file }) => file);
      const paths = samples.map(({ path }) => path);
      showRunInAddress(`files=${paths.join(",")}&args=${argv.map(encodeURIComponent).join(",")}`);
    }
    await startRun(files, argv, settings);
  }

  function listScenes(group, names) {
    group.replaceChildren(...names.filter((name) => /\.asc$/i.test(name)).map((name) => new Option(name, name)));
  }

  async function addUserFiles(fileList) {
    // A folder dropped among the files cannot be read as one: it is left out.
    const read = await Promise.all([...fileList].map(async (file) => {
      try {
        return [file.name, new Uint8Array(await file.arrayBuffer())];
      } catch {
        return [file.name, null];
      }
    }));
    const added = read.filter(([, bytes]) => bytes !== null);
    const unread = read.filter(([, bytes]) => bytes === null).map(([name]) => name);
    for (const [name, bytes] of added) userFiles.set(name, bytes);
    const names = [...userFiles.keys()].sort();
    yourFiles.textContent = (names.length ? `Your files: ${names.join(", ")}.` : "") +
      (unread.length ? ` Not read (folders are not taken): ${unread.join(", ")}.` : "");
    if (!added.length) return;
    listScenes(userScenes, names);
    // The scene just given is the one to run.
    const scene = added.map(([name]) => name).find((name) => /\.asc$/i.test(name));
    if (scene) sceneSelect.value = scene;
  }

  // Keys reach the running program while the canvas has the focus.
  function onKey(event) {
    if (BROWSER_KEYS.has(event.code)) return;
    event.preventDefault();
    speaker.wake();
    current?.key(event.type === "keydown" ? KEY_PRESS : KEY_RELEASE, event.code);
  }
  canvas.addEventListener("keydown", onKey);
  canvas.addEventListener("keyup", onKey);
  canvas.addEventListener("blur", () => current?.key(FOCUS_LOST, ""));
  canvas.addEventListener("pointerdown", () => {
    speaker.wake();
    canvas.focus({ preventScroll: true });
  });

  // The program never traps by design; if it does, the run is reported as
  // failed rather than left looking as if it were still going.
  const reportFault = (what) => {
    if (current && !current.stopped) {
      current.stop();
      fail(`trovak stopped with an error: ${what}`);
    }
  };
  window.addEventListener("error", (event) => reportFault(event.message));
  window.addEventListener("unhandledrejection", (event) => reportFault(String(event.reason)));

  dropZone.addEventListener("dragover", (event) => {
    event.preventDefault();
    dropZone.classList.add("dragging");
  });
  dropZone.addEventListener("dragleave", () => dropZone.classList.remove("dragging"));
  dropZone.addEventListener("drop", (event) => {
    event.preventDefault();
    dropZone.classList.remove("dragging");
    addUserFiles(event.dataTransfer.files);
  });
  document.getElementById("file-picker").addEventListener("change", (event) => addUserFiles(event.target.files));
  document.getElementById("run").addEventListener("click", () => {
    speaker.wake();
    runFromFields();
  });

  (async () => {
    try {
      sampleNames = await (await fetch("samples/index.json")).json();
    } catch {
      sampleNames = [];
    }
    listScenes(sampleScenes, sampleNames);
    const query = new URLSearchParams(location.search);
    if (query.has("files") || query.has("args")) {
      await runFromUrl(query);
    } else {
      statusLine.textContent = "Choose a scene and press Run.";
      statusLine.dataset.state = "idle";
    }
  })();
})();
