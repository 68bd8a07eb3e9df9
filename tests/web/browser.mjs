// Starts Debian's Chromium or Firefox ESR headless for the web tests, playing to a private null sink.
import fs from "node:fs";
import puppeteer from "puppeteer-core";

import { havePulseAudio, startSoundDevice } from "./sound_device.mjs";

// The browsers the tests run in, each with the setting that names its program and the programs
// looked for on the PATH without it.
const browsers = {
  chromium: { setting: "KOPFLOS_CHROMIUM", programs: ["chromium", "chromium-browser"] },
  firefox: { setting: "KOPFLOS_FIREFOX", programs: ["firefox-esr", "firefox"] },
};

// The browser KOPFLOS_BROWSER names, else Chromium.
export function browserName() {
  const name = process.env.KOPFLOS_BROWSER || "chromium";
  if (!browsers[name]) throw new Error(`KOPFLOS_BROWSER is '${name}'; it takes ${Object.keys(browsers).join(" or ")}`);
  return name;
}

// The program of browser `name`: its setting, else the first of its programs on the PATH.
export function browserPath(name = browserName()) {
  const { setting, programs } = browsers[name];
  if (process.env[setting]) return process.env[setting];
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const program of programs) {
      const candidate = `${dir}/${program}`;
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(`no ${programs[0]} on the PATH; set ${setting}`);
}

// Chromium's options; `heard` when it has a sound device to play to.
function chromiumOptions(extraArgs, heard) {
  const args = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    // The page speaks the browser's language; the tests expect its English unless they set another.
    "--lang=en-US",
    ...extraArgs,
  ];
  // Chromium will not start as root without this, which turns its protection off; users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  // Puppeteer mutes a headless Chromium; with a device of its own the tests listen to it.
  return { browser: "chrome", args, ignoreDefaultArgs: heard ? ["--mute-audio"] : [] };
}

// Firefox's options: WebDriver BiDi, as Puppeteer drives it.
function firefoxOptions(touch) {
  const touchPrefs = touch
    ? {
        // Firefox over BiDi has no touch emulation of its own: touch events on, and a coarse
        // pointer as a phone's, as Chromium's emulation gives.
        "dom.w3c_touch_events.enabled": 1,
        "ui.primaryPointerCapabilities": 1,
        "ui.allPointerCapabilities": 1,
      }
    : {};
  return {
    browser: "firefox",
    extraPrefsFirefox: {
      ...touchPrefs,
      // As Chromium's flags above: sound without a gesture, English words.
      "media.autoplay.default": 0,
      "media.autoplay.blocking_policy": 0,
      "intl.accept_languages": "en-US",
      "intl.locale.requested": "en-US",
    },
  };
}

// The browser KOPFLOS_BROWSER names, headless (`extraArgs` are Chromium's flags), as
// `soundDevice` its sound device (null for a Chromium without PulseAudio), which ends when the
// browser closes.
export async function launchBrowser(extraArgs = [], { touch = false } = {}) {
  const name = browserName();
  const device = name === "firefox" || havePulseAudio() ? await startSoundDevice() : null;
  try {
    const options = name === "firefox" ? firefoxOptions(touch) : chromiumOptions(extraArgs, device !== null);
    // Without a device of its own the browser is kept from any sound server the user runs.
    const sound = device ? device.env : { PULSE_SERVER: "unix:/nonexistent/kopflos-no-sound-server" };
    const browser = await puppeteer.launch({
      ...options,
      executablePath: browserPath(name),
      headless: true,
      env: { ...process.env, ...sound },
    });
    if (device) browser.once("disconnected", () => device.stop());
    browser.soundDevice = device;
    return browser;
  } catch (error) {
    await device?.stop();
    throw error;
  }
}
