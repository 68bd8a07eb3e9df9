// The web page's fast forward in headless Chromium: the real time from the click on the start
// overlay to the chooser, with fast forward on from the start and without it.
// Run: node bench/web_fast_forward.mjs (after make web; KOPFLOS_WEB_PAGE and KOPFLOS_NATIVE_BUILD
// as in the web tests). The web tests' node modules, which make test installs, are installed
// first when missing.
import { installWebTestModules } from "./web_test_modules.mjs";
import { runNative, webPage } from "../tests/web/native.mjs";
import { readIndexedPng, rgbaOf } from "../tests/web/png_indices.mjs";

installWebTestModules();
const { launchBrowser } = await import("../tests/web/browser.mjs");
const { showsScreen } = await import("../tests/web/page_run.mjs");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shot = readIndexedPng(runNative("shot:title a shot:chooser").shots.chooser);
const chooser = { width: shot.width, height: shot.height, rgba: Array.from(rgbaOf(shot)) };

// Milliseconds from the click to the chooser, a key pressed every 200 ms on the way (as a
// player who wants on would).
async function toChooserMs(fastForward) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto("file://" + webPage);
    await page.click("#overlay");
    const began = Date.now();
    if (fastForward) await page.click("#fast");
    while (!(await showsScreen(page, chooser))) {
      if (Date.now() - began > 120000) throw new Error("no chooser after two minutes");
      await page.keyboard.press("a");
      await sleep(200);
    }
    return Date.now() - began;
  } finally {
    await browser.close();
  }
}

const runs = 3;
for (const [name, fastForward] of [["with fast forward", true], ["at normal speed", false]]) {
  const times = [];
  for (let run = 0; run < (fastForward ? runs : 1); ++run) times.push(await toChooserMs(fastForward));
  times.sort((a, b) => a - b);
  console.log(`to the chooser ${name}: min ${times[0]} ms, median ${times[Math.floor(times.length / 2)]} ms (${times.length} runs)`);
}
