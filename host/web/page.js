// The page of the web build: the canvas, the keyboard and touch controls, the start overlay,
// fast forward, and the two ways the program runs here: played in real time, or on a key
// script's virtual clock.
"use strict";

(function () {
  const canvas = document.getElementById("screen");
  const overlay = document.getElementById("overlay");
  const overlayText = document.getElementById("overlay-text");
  const messageBox = document.getElementById("message");
  const texts = kopflosTexts(navigator.language);
  document.documentElement.lang = texts === kopflosTextsByLanguage.de ? "de" : "en";
  // Desynchronized, the canvas hands its frames to the browser's compositor itself rather than
  // through a paint and commit of the whole page at every frame, which costs the browser more.
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  // Who drew the canvas last (the game or a script's run): another one draws its frame whole.
  let canvasOwner = null;

  function showMessage(text) {
    messageBox.textContent = text;
    messageBox.hidden = false;
  }

  // What this browser lacks to run the game, or nothing.
  function missingFeature() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      return texts.noWasm;
    }
    if (!window.AudioContext && !window.webkitAudioContext) {
      return texts.noAudio;
    }
    return null;
  }

  // The canvas holds the picture at exactly its size in device pixels, scaled sharply by the
  // program, so the browser shows it as it is. Its changes count the times it stopped showing
  // what was drawn on it (a new size, or another run's picture); each asks for a whole drawing.
  let canvasChanges = 0;

  // The screen at 4:3, as on a monitor of its day, as large as the page has room for; the
  // page's black is the letterbox around it. The run that drew last draws its frame again at
  // once at a new size.
  function fitCanvas() {
    const fit = bar.placeBar();
    canvas.style.width = fit.cssWidth + "px";
    canvas.style.height = fit.cssHeight + "px";
    bar.placeNotice();
    if (canvas.width === fit.width && canvas.height === fit.height) return;
    [canvas.width, canvas.height] = [fit.width, fit.height];
    ++canvasChanges;
    if (canvasOwner) canvasOwner.redraw();
  }
  // Another device pixel ratio (another screen) at the same CSS size fires no resize.
  function followPixelRatio() {
    const query = window.matchMedia?.(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query?.addEventListener("change", () => {
      fitCanvas();
      followPixelRatio();
    }, { once: true });
  }

  // The canvas as `owner` finds it: one another owner drew on last has changed.
  function canvasFor(owner) {
    if (owner !== canvasOwner) {
      canvasOwner = owner;
      ++canvasChanges;
    }
    return { width: canvas.width, height: canvas.height, changes: canvasChanges };
  }

  // Puts `rgba` (`rowCount` rows of `width` pixels, 4 bytes each) on the canvas from `firstRow`.
  function draw(rgba, width, firstRow, rowCount) {
    // Kept for the benchmarks: how long the page took to show the program's first frame.
    if (window.kopflos.firstFrameMs === null) window.kopflos.firstFrameMs = performance.now();
    if (width !== canvas.width) return;
    context.putImageData(new ImageData(rgba, width, rowCount), 0, firstRow);
  }

  // Who draws on the canvas for a run: the run's module, once it has one, draws again on request.
  function canvasOwnerOf() {
    const owner = { module: null };
    owner.redraw = () => owner.module?._kopflos_redraw_page();
    return owner;
  }

  // Gives the page control at once: a message to itself is not slowed as nested timers are.
  const yieldChannel = new MessageChannel();
  const yielded = [];
  yieldChannel.port1.onmessage = () => yielded.shift()();
  function yieldToPage() {
    return new Promise((resolve) => {
      yielded.push(resolve);
      yieldChannel.port2.postMessage(0);
    });
  }

  // The keyboard while the game runs: events wait here for the program's next wait.
  const keyEvents = [];
  let wakeProgram = null;
  function keyEvent(event) {
    keyEvents.push(event);
    if (wakeProgram) wakeProgram();
  }

  // Keys the browser would act on itself (scrolling, finding) that the game uses instead.
  function gameKey(event) {
    return !event.ctrlKey && !event.metaKey && !/^F\d+$/.test(event.key) && event.key !== "Tab";
  }

  let game = null; // the module playing the game, while it plays
  let audio = null;
  let sound = { muted: false, volume: 1 };

  // The page's clock: real time. The program runs it faster itself while fast forward is on.
  const pageSeconds = () => performance.now() / 1000;
  // Fast forward is on while Tab is held or the button has turned it on.
  const fastForward = { held: false, toggled: false, shown: false };
  const fastForwardOn = () => fastForward.held || fastForward.toggled;
  function fastForwardChanged() {
    const on = fastForwardOn();
    if (on === fastForward.shown) return;
    fastForward.shown = on;
    if (audio) audio.setFastForward(on);
    bar.showFastForward(on);
    // A program asleep wakes to plan its wait on the new rate.
    if (wakeProgram) wakeProgram();
  }

  const bar = new KopflosPageBar({
    texts,
    onSound(settings) {
      sound = settings;
      if (audio) audio.setVolume(sound.volume, sound.muted);
    },
    onFastForward() {
      fastForward.toggled = !fastForward.toggled;
      fastForwardChanged();
    },
  });

  // A key pressed or released by the touch controls, as the keyboard's keys reach the game; a
  // release `whenTaken` waits in the web host until the game has taken the key.
  function touchKey(kind, key, code, whenTaken) {
    if (game) keyEvent({ kind, key, code, ctrl: false, alt: false, whenTaken });
  }
  const touchControls = new KopflosTouchControls({
    dpad: document.getElementById("dpad"),
    keys: document.getElementById("keys"),
    sendKey: touchKey,
  });
  // Only now that the bar is made: the bar's start fires a resize when it shows touch controls.
  window.addEventListener("resize", fitCanvas);
  followPixelRatio();

  // The page's own keys, which never reach the game; true for one of them.
  function pageKey(event) {
    if (event.altKey && event.key === "Enter") {
      if (!event.repeat) bar.toggleFullscreen();
    } else if (event.key === "Tab" && !event.ctrlKey && !event.altKey) {
      fastForward.held = true;
      fastForwardChanged();
    } else if (event.key === "F8") {
      if (!event.repeat) bar.toggleMute();
    } else if (event.key === "F1" || (event.key === "Escape" && bar.helpShown())) {
      if (!event.repeat) bar.toggleHelp();
    } else {
      return false;
    }
    event.preventDefault();
    return true;
  }

  document.addEventListener("keydown", (event) => {
    if (pageKey(event)) return;
    if (!game) {
      if (!overlay.hidden && !event.repeat && gameKey(event)) {
        event.preventDefault();
        start();
      }
      return;
    }
    if (!gameKey(event)) return;
    event.preventDefault();
    if (event.repeat) return; // the emulated keyboard makes its own repeats
    keyEvent({ kind: "down", key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey });
  });
  document.addEventListener("keyup", (event) => {
    if (event.key === "Tab") {
      fastForward.held = false;
      fastForwardChanged();
      return;
    }
    if (!game) return;
    keyEvent({ kind: "up", key: event.key, code: event.code, ctrl: event.ctrlKey, alt: event.altKey });
  });
  // Leaving the page lets go of every key, the page's and the touch controls' too.
  function focusLost() {
    touchControls.releaseAll();
    fastForward.held = false;
    fastForwardChanged();
    if (game) keyEvent({ kind: "focuslost" });
  }
  window.addEventListener("blur", focusLost);
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) focusLost();
    // The game stands still while its tab is hidden.
    if (game) bar.notice(document.hidden ? texts.paused : texts.resumed);
  });

  // What the program asks of the page while the game is played.
  function gamePage() {
    const owner = canvasOwnerOf();
    return {
      owner,
      seconds: pageSeconds,
      fastForward: fastForwardOn,
      canvas: () => canvasFor(owner),
      draw,
      queueAudio: (bytes, rateHz, channelCount) => audio.queue(bytes, rateHz, channelCount),
      speaker: (on) => audio.speaker(on),
      nextEvent: () => keyEvents.shift() || null,
      sleep(seconds) {
        if (keyEvents.length > 0) return Promise.resolve();
        if (!(seconds > 0)) return yieldToPage();
        return new Promise((resolve) => {
          const timer = setTimeout(done, seconds * 1000);
          function done() {
            clearTimeout(timer);
            wakeProgram = null;
            resolve();
          }
          wakeProgram = done;
        });
      },
    };
  }

  // What the program asks of the page on a script's virtual clock: no keyboard, no sound.
  function scriptPage(drawsOnCanvas) {
    const owner = canvasOwnerOf();
    return {
      owner,
      seconds: pageSeconds,
      fastForward: () => false,
      canvas: () => (drawsOnCanvas() ? canvasFor(owner) : { width: 0, height: 0, changes: canvasChanges }),
      draw: (...rows) => drawsOnCanvas() && draw(...rows),
      queueAudio() {},
      speaker() {},
      nextEvent: () => null,
      sleep: () => yieldToPage(),
    };
  }

  // A fresh program for each run, as a fresh process is for each native run.
  async function newModule(page, errors) {
    page.owner.module = await createKopflos({
      page,
      print: (text) => console.log(text),
      printErr: (text) => {
        if (errors) errors.push(text);
        console.error(text);
      },
    });
    return page.owner.module;
  }

  // The time of day on this computer, in seconds since midnight.
  function timeOfDaySeconds() {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
  }

  // Where the game writes the recording of its keys, and the last game's whole recording.
  const recordingPath = "/tmp/recording.txt";
  let lastRecording = "";
  // And where it writes the texts it prints, and the last game's whole transcript.
  const transcriptPath = "/tmp/transcript.txt";
  let lastTranscript = "";

  async function start() {
    overlay.hidden = true;
    messageBox.hidden = true;
    if (!audio) {
      audio = new KopflosAudioStream(window.AudioContext || window.webkitAudioContext);
      window.kopflos.audio = audio;
      audio.setVolume(sound.volume, sound.muted);
      audio.setFastForward(fastForward.shown);
    }
    audio.resume();
    keyEvents.length = 0;
    canvas.focus();
    game = await newModule(gamePage(), null);
    lastRecording = "";
    lastTranscript = "";
    let status;
    try {
      status = await game.ccall("kopflos_play", "number", ["number"], [timeOfDaySeconds()], { async: true });
    } finally {
      try {
        lastRecording = game.FS.readFile(recordingPath, { encoding: "utf8" });
      } catch (error) {
        lastRecording = "";
      }
      try {
        lastTranscript = game.FS.readFile(transcriptPath, { encoding: "utf8" });
      } catch (error) {
        lastTranscript = "";
      }
      game = null;
    }
    window.kopflos.lastStatus = status;
    overlayText.textContent = texts.again;
    overlay.hidden = false;
  }

  function readDirectory(fs, path) {
    try {
      return fs
        .readdir(path)
        .filter((name) => name !== "." && name !== "..")
        .sort();
    } catch (error) {
      return [];
    }
  }

  // What a value is, for the lines that refuse it: "a number", "null", "an object".
  function kindOf(value) {
    if (value === null || value === undefined) return String(value);
    if (Array.isArray(value)) return "an array";
    const kind = typeof value;
    return (/^[aeiou]/.test(kind) ? "an " : "a ") + kind;
  }

  // The --clock word run() passes for `options`, or null for none; throws the line that refuses
  // input the command line could not give, with status 2 as the native runner's refusals have.
  function validatedClock(scriptText, options) {
    const refuse = (line) => {
      const error = new TypeError("kopflos: " + line);
      error.status = 2;
      throw error;
    };
    if (typeof scriptText !== "string") refuse(`run() wants the script as a string, not ${kindOf(scriptText)}`);
    if (typeof options !== "object" || options === null || Array.isArray(options)) {
      refuse(`run() wants its options as an object such as {clock: "23:59:50"}, not ${kindOf(options)}`);
    }
    for (const name of Object.keys(options)) {
      if (name !== "clock") refuse(`unknown option '${name}' for run() (it takes clock)`);
    }
    const clock = options.clock;
    if (clock === undefined || clock === null) return null;
    if (typeof clock !== "string") refuse(`run() wants the clock as a string such as "23:59:50", not ${kindOf(clock)}`);
    // The runner gets the clock as a C string, which a NUL would cut to a time it is not; shown
    // as \0 the NUL is refused in the runner's words, as any other text after the time is.
    return clock.replaceAll("\0", "\\0");
  }

  // Runs `scriptText` as `kopflos --headless --script` does, with `options.clock` as --clock,
  // and resolves to {status, transcript, shots, captures, stderr}; input no command line could
  // give is refused with a TypeError in the runner's words.
  async function run(scriptText, options = {}) {
    const clock = validatedClock(scriptText, options);
    const errors = [];
    const module = await newModule(scriptPage(() => !game), errors);
    module.FS.mkdir("/run");
    module.FS.writeFile("/run/script.txt", scriptText);
    const status = await module.ccall(
      "kopflos_run_script",
      "number",
      ["string", "string"],
      clock === null ? ["", ""] : ["--clock", clock],
      { async: true },
    );
    let transcript = "";
    try {
      transcript = module.FS.readFile("/run/transcript.txt", { encoding: "utf8" });
    } catch (error) {
      transcript = "";
    }
    // Without a prototype, so that every name the runner writes is a key of its own, even
    // __proto__.
    const shots = Object.create(null);
    for (const name of readDirectory(module.FS, "/run/shots")) {
      if (name.endsWith(".png")) shots[name.slice(0, -4)] = module.FS.readFile("/run/shots/" + name);
    }
    const captures = readDirectory(module.FS, "/run/audio").map((name) => module.FS.readFile("/run/audio/" + name));
    return { status, transcript, shots, captures, stderr: errors.join("\n") };
  }

  // The keys of the game being played as a recording, ended at the machine's present time; once
  // the game is over, its whole recording.
  function recording() {
    // Called directly: while the game is suspended in a sleep, ccall would give a promise that
    // settles only once the game is over.
    if (game) return game.UTF8ToString(game._kopflos_recording());
    return lastRecording;
  }

  // The texts the game being played has printed so far, one line each as --transcript writes
  // them; once the game is over, all of them.
  function transcript() {
    if (game) return game.UTF8ToString(game._kopflos_transcript());
    return lastTranscript;
  }

  window.kopflos = { run, start, recording, transcript, lastStatus: null, audio: null, firstFrameMs: null };

  const missing = missingFeature();
  fitCanvas();
  if (missing) {
    overlay.hidden = true;
    showMessage(missing);
    return;
  }

  const params = new URLSearchParams(location.search);
  if (params.has("script")) {
    // A script in the address runs on the virtual clock; its end is said on the page.
    overlay.hidden = true;
    run(params.get("script"), { clock: params.get("clock") }).then(
      (result) => {
        window.kopflos.lastResult = result;
        window.kopflos.lastStatus = result.status;
        showMessage((result.stderr ? result.stderr + "\n" : "") + "The script ended with status " + result.status + ".");
      },
      (error) => showMessage("The script could not run: " + error),
    );
    return;
  }
  // Only a click that began on the overlay starts the game: the click a tap on a touch key
  // makes lands on the overlay when that tap has just ended the game.
  let pressedOnOverlay = false;
  overlay.addEventListener("pointerdown", () => (pressedOnOverlay = true));
  overlay.addEventListener("click", () => {
    if (pressedOnOverlay) start();
    pressedOnOverlay = false;
  });
})();
