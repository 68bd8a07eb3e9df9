// A player's session in real time: open the page, click, wait for the title, go to the chooser
// once the title song has played, press 1, move, fire and press Esc. At each step the canvas
// shows what the native runner shows at the same step, on the pixels that do not depend on
// timing (where figures can be, only the crosshair's, since they come and go by the clock); the
// shot's sound reaches the page's Web Audio output.
import assert from "node:assert/strict";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { runNative } from "./native.mjs";
import { frameOnCanvas, openPage } from "./page_run.mjs";
import { readIndexedPng, rgbaOf } from "./png_indices.mjs";

// The session's steps by the native runner, at timings far apart: a pixel that is the same in
// every one of them does not depend on when the keys came.
const steps = ["title", "chooser", "play", "moved", "fired", "results"];
// The title comes at the first wait for a key, which waits at the start do not change. The
// chooser's three reads meet consecutive keys in turn: after "a", "x" and "y" fail the "2" and
// "3" tests and "1" meets the "1" test.
const timings = [
  "shot:title a shot:chooser x y 1 shot:play <down> shot:moved <space> shot:fired <esc> shot:results",
  "wait:18 shot:title wait:1.5 a shot:chooser x y 1 wait:2.25 shot:play <down> shot:moved <space> shot:fired <esc> shot:results",
  "wait:25 shot:title wait:3 a shot:chooser x y 1 wait:0.6 shot:play <down> wait:0.35 shot:moved <space> wait:0.3 shot:fired <esc> wait:0.5 shot:results",
  "shot:title a shot:chooser x y 1 wait:1.7 shot:play wait:0.8 <down> shot:moved wait:1.2 <space> shot:fired wait:2 <esc> wait:1 shot:results",
  "wait:19 shot:title wait:0.2 a shot:chooser x y 1 shot:play <down> wait:2.5 shot:moved <space> wait:1.1 shot:fired <esc> shot:results",
  "shot:title wait:9 a shot:chooser x y 1 wait:3 shot:play <down> shot:moved wait:0.05 <space> wait:0.6 shot:fired wait:0.2 <esc> shot:results",
];

// What the clock decides on the play screen (the screen with the street), beyond what the
// native steps show: the game places a figure's top-left corner anywhere in x 90-529, y 50-239,
// and the largest figure is 42 by 48, so a figure may cover the street's border and reach past
// its right and lower edges; return fire lowers the energy figure; the message line shows
// whichever taunt the roll picks. Where figures can be, only the crosshair's pixels are checked.
const streetColour = 6;
const crosshairColour = 4;
const figurePlacement = { left: 90, right: 529, top: 50, bottom: 239 };
const largestFigure = { width: 42, height: 48 };
const textCell = { width: 8, height: 16 };
// Rows and columns from 1, as the game places its text.
const timedText = [
  { row: 20, firstColumn: 64, lastColumn: 68 },
  { row: 25, firstColumn: 14, lastColumn: 66 },
];
function timedAreas(shot) {
  let [left, right, top, bottom] = [shot.width, -1, shot.height, -1];
  shot.pixels.forEach((colour, i) => {
    if (colour !== streetColour) return;
    const [x, y] = [i % shot.width, Math.floor(i / shot.width)];
    [left, right, top, bottom] = [Math.min(left, x), Math.max(right, x), Math.min(top, y), Math.max(bottom, y)];
  });
  if (shot.width !== 640 || right < 0) return { figures: () => false, text: () => false };
  left = Math.min(left, figurePlacement.left);
  top = Math.min(top, figurePlacement.top);
  right = Math.max(right, figurePlacement.right + largestFigure.width - 1);
  bottom = Math.max(bottom, figurePlacement.bottom + largestFigure.height - 1);
  const at = (i) => [i % shot.width, Math.floor(i / shot.width)];
  return {
    figures: (i) => {
      const [x, y] = at(i);
      return x >= left && x <= right && y >= top && y <= bottom;
    },
    text: (i) => {
      const [x, y] = at(i);
      const [column, row] = [Math.floor(x / textCell.width) + 1, Math.floor(y / textCell.height) + 1];
      return timedText.some((area) => row === area.row && column >= area.firstColumn && column <= area.lastColumn);
    },
  };
}

// For each step: the expected RGBA and which pixels to check.
function expectedScreens() {
  const runs = timings.map((script) => runNative(script));
  const screens = {};
  for (const step of steps) {
    const shots = runs.map((run) => readIndexedPng(run.shots[step]));
    const rgba = rgbaOf(shots[0]);
    const timed = timedAreas(shots[0]);
    const checked = new Uint8Array(shots[0].pixels.length);
    let checkedCount = 0;
    for (let i = 0; i < checked.length; ++i) {
      const same = shots.every((shot) => shot.width === shots[0].width && shot.pixels[i] === shots[0].pixels[i]);
      if (same && !timed.text(i) && (!timed.figures(i) || shots[0].pixels[i] === crosshairColour)) {
        checked[i] = 1;
        ++checkedCount;
      }
    }
    screens[step] = { step, width: shots[0].width, height: shots[0].height, rgba, checked, checkedCount };
  }
  return screens;
}

// The canvas's pixels that differ from `screen` where it is checked, or 0.
async function differingPixels(page, screen) {
  const frame = await frameOnCanvas(page, screen.width, screen.height);
  let differing = 0;
  for (let i = 0; i < screen.checked.length; ++i) {
    if (!screen.checked[i]) continue;
    for (let k = 0; k < 4; ++k) {
      if (frame[i * 4 + k] !== screen.rgba[i * 4 + k]) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

// Waits until the canvas shows `screen`; else gives what differs, with a picture of the page.
async function screenMismatch(page, screen, timeoutMs) {
  const until = Date.now() + timeoutMs;
  let differing;
  do {
    differing = await differingPixels(page, screen);
    if (differing === 0) return null;
    await new Promise((resolve) => setTimeout(resolve, 100));
  } while (Date.now() < until);
  const picture = path.join(os.tmpdir(), `kopflos-web-${screen.step}.png`);
  await page.screenshot({ path: picture });
  return `${screen.step}: ${differing} checked pixels differ after ${timeoutMs} ms (see ${picture})`;
}

async function waitForScreen(page, screen, timeoutMs) {
  const mismatch = await screenMismatch(page, screen, timeoutMs);
  if (mismatch) assert.fail(mismatch);
}

// Presses `key` about every `intervalMs` until the canvas shows `screen`, at most `presses`
// times. A loop of several key reads waits in steps of a few milliseconds, and presses at a
// steady beat can meet the same read every time; a player's uneven beat meets each in turn.
async function pressUntil(page, key, screen, presses, intervalMs) {
  for (let press = 0; press < presses && (await differingPixels(page, screen)) !== 0; ++press) {
    await page.keyboard.press(key);
    await new Promise((resolve) => setTimeout(resolve, intervalMs + ((press * 37) % 100)));
  }
  await waitForScreen(page, screen, 15000);
}

// The shot's sound as the native runner gives it: the capture a shot adds.
function nativeShotSound() {
  const shotSound = runNative("1 <space> wait:2 <esc>").captures;
  const before_ = runNative("1 wait:2 <esc>").captures;
  return shotSound[before_.length];
}

// The shot's sound against what the page's Web Audio output played since the tap began.
async function checkShotHeard(page) {
  const wav = shotWav;
  assert.ok(wav, "the native run has the shot's sound");
  await page.waitForFunction(() => {
    const sound = window.kopflos.audio.tap.sounds[0];
    return sound && sound.playedFrames >= sound.bytes.length / sound.channelCount - 2;
  }, { timeout: 15000 }).catch(async (error) => {
    const tap = await page.evaluate(() => JSON.stringify(window.kopflos.audio.tap.sounds.map((s) => ({ ...s, bytes: s.bytes.length }))));
    throw new Error(`${error.message}; heard: ${tap}`);
  });
  const sound = await page.evaluate(() => {
    const heard = window.kopflos.audio.tap.sounds[0];
    return { ...heard, bytes: Array.from(heard.bytes) };
  });
  assert.equal(sound.rateHz, wav.readUInt32LE(24), "rate");
  assert.equal(sound.channelCount, wav.readUInt16LE(22), "channels");
  assert.ok(Buffer.from(sound.bytes).equals(wav.subarray(44)), "the shot's bytes");
  assert.ok(sound.sumSquares / sound.playedFrames > 1e-4, "the output is not silent");
}

// One game from the chooser: 1 starts it, the cursor key moves the crosshair, the space bar
// fires and is heard, Esc gives the results. Gives the first step whose screen differs, or null.
async function playOneGame(page) {
  // A key meets whichever of the chooser's three reads is waiting: a player presses again.
  await pressUntil(page, "1", screens.play, 15, 300);
  await page.keyboard.press("ArrowDown");
  const moved = await screenMismatch(page, screens.moved, 15000);
  if (moved) return moved;
  await page.evaluate(() => window.kopflos.audio.startTap());
  // The key by the character it types: Firefox takes no "Space" by name.
  await page.keyboard.press(" ");
  const fired = await screenMismatch(page, screens.fired, 15000);
  await checkShotHeard(page);
  if (fired) return fired;
  await page.keyboard.press("Escape");
  return screenMismatch(page, screens.results, 15000);
}

let screens;
let shotWav;
let opened;
before(async () => {
  screens = expectedScreens();
  shotWav = nativeShotSound();
  // At two device pixels a CSS pixel even the 640x480 screens get blocks two canvas pixels
  // across, whose centres show their colours exactly.
  opened = await openPage("", null, { width: 800, height: 600, deviceScaleFactor: 2 });
});
after(async () => {
  await opened?.browser.close();
});

test("the native steps leave most of each screen to check, and the steps differ there", () => {
  for (const step of steps) {
    const screen = screens[step];
    assert.ok(screen.checkedCount > screen.checked.length / 2, `${step}: ${screen.checkedCount} checked`);
  }
  // Between the shot and the next key the screen is back to what it was before it.
  for (const [earlier, later] of [["title", "chooser"], ["play", "moved"], ["fired", "results"]]) {
    const [before_, now] = [screens[earlier], screens[later]];
    let differing = 0;
    for (let p = 0; p < now.checked.length; ++p) {
      if (now.checked[p] && before_.rgba.subarray(p * 4, p * 4 + 4).some((v, k) => v !== now.rgba[p * 4 + k])) ++differing;
    }
    assert.ok(differing > 0, `${later} looks like ${earlier}`);
  }
});

test("a player's session in real time shows the native screens, and the shot is heard", async (t) => {
  const { page } = opened;
  await t.test("a click starts the game; the title follows the intro", async () => {
    await page.click("#overlay");
    assert.equal(await page.$eval("#overlay", (element) => element.hidden), true);
    await waitForScreen(page, screens.title, 40000);
  });
  await t.test("a key once the title song has played opens the chooser", async () => {
    // Keys typed while the song plays wait in the keyboard's buffer; the chooser's reads take
    // what is left of them, and an "a" fails each of its tests.
    await pressUntil(page, "a", screens.chooser, 60, 1000);
  });
  await t.test("a game shows the moved crosshair, the shot and the results, and the shot is heard", async () => {
    // A figure may still fall on the crosshair, or be hit and change the score: then that
    // game's screens are not the native ones, and the player ends it and plays another.
    const mismatches = [];
    for (let game = 1; game <= 3; ++game) {
      const mismatch = await playOneGame(page);
      if (!mismatch) return;
      mismatches.push(`game ${game}: ${mismatch}`);
      // Esc ends a game still on; a "j" leaves the results and, read first, answers the
      // question to play again.
      await page.keyboard.press("Escape");
      await pressUntil(page, "j", screens.chooser, 30, 1000);
    }
    assert.fail(mismatches.join("; "));
  });
  await t.test("the keys played so far are a recording that replays headless to the same texts", async () => {
    const [recording, transcript] = await page.evaluate(() => [window.kopflos.recording(), window.kopflos.transcript()]);
    assert.match(recording, /^recording:1 clock:\d\d:\d\d:\d\d\.\d\d\n/);
    assert.match(recording, /\d\+1[ \n]/, "the 1 that started a game");
    assert.match(recording, /\nend:[0-9.e+-]+\n$/);
    const replay = runNative(recording);
    assert.equal(replay.status, 3, replay.stderr);
    assert.equal(replay.stderr, "kopflos: the recorded session ended here");
    assert.ok(transcript.length > 0, "the page kept a transcript");
    assert.equal(replay.transcript, transcript, "the replay printed what the page printed");
  });
});
