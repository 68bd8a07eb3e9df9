// Fast forward: with it on, the intro and the title pass in a few seconds of real time, silent,
// and the session still records and replays natively to the page's transcript. (How many
// seconds: bench/web_fast_forward.mjs.)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { runNative } from "./native.mjs";
import { openPage, showsScreen } from "./page_run.mjs";
import { readIndexedPng, rgbaOf } from "./png_indices.mjs";

// How many presses of `key` the page's recording holds: the program has taken them.
async function pressesOf(page, key) {
  return (await page.evaluate(() => window.kopflos.recording())).split("+" + key).length - 1;
}

let opened;
let chooser;
before(async () => {
  const shot = readIndexedPng(runNative("shot:title a shot:chooser").shots.chooser);
  chooser = { width: shot.width, height: shot.height, rgba: Array.from(rgbaOf(shot)) };
  opened = await openPage();
});
after(async () => {
  await opened?.browser.close();
});

test("fast forward reaches the chooser soon, silent, and the session replays natively", async (t) => {
  const { page, consoleErrors } = opened;
  await page.click("#overlay");
  await page.click("#fast");
  const began = Date.now();
  assert.equal(await page.$eval("#fast", (button) => button.getAttribute("aria-pressed")), "true");
  let reachedMs = null;
  // Keys during the title song wait in the keyboard's buffer; an "a" fails each of the
  // chooser's tests. Each "a" goes once the program has taken the one before; the minute is
  // only the bound past which the chooser counts as never come (the machine time below is what
  // tells fast forward from the plain speed).
  while (Date.now() - began < 60000) {
    if (await showsScreen(page, chooser)) {
      reachedMs = Date.now() - began;
      break;
    }
    const pressed = await pressesOf(page, "a");
    await page.keyboard.press("a");
    await page.waitForFunction((n) => window.kopflos.recording().split("+a").length - 1 > n, { timeout: 15000 }, pressed);
  }
  t.diagnostic(`the chooser after ${reachedMs} ms of real time`);
  assert.ok(reachedMs !== null, "the chooser came");
  assert.equal(await page.evaluate(() => window.kopflos.audio.gain), 0, "the sound is off meanwhile");
  // Tab held is fast forward too, and its release leaves the button's setting alone.
  await page.keyboard.down("Tab");
  await page.keyboard.up("Tab");
  await page.click("#fast");
  assert.equal(await page.$eval("#fast", (button) => button.getAttribute("aria-pressed")), "false");
  // The click's handler sets the gain with the button's state: no wait is needed.
  assert.ok((await page.evaluate(() => window.kopflos.audio.gain)) > 0, "the sound is back");

  const [recording, transcript] = await page.evaluate(() => [window.kopflos.recording(), window.kopflos.transcript()]);
  const replay = runNative(recording);
  assert.equal(replay.status, 3, replay.stderr);
  assert.equal(replay.stderr, "kopflos: the recorded session ended here");
  assert.ok(transcript.length > 0);
  assert.equal(replay.transcript, transcript, "the replay printed what the page printed");
  // The machine's time ran far ahead of the real time the page took: it runs eight times as
  // fast, less what a loaded machine cannot keep up with.
  const machineSeconds = Number(/\nend:([0-9.e+-]+)\n$/.exec(recording)[1]);
  t.diagnostic(`machine time ${machineSeconds} s after ${(Date.now() - began) / 1000} s of real time`);
  assert.ok(machineSeconds > (3 * (Date.now() - began)) / 1000, `machine time ${machineSeconds} s`);
  assert.deepEqual(consoleErrors, []);
});
