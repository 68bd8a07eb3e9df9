// A phone's session played by taps alone: the start by a tap, the chooser, a game with moves on
// the d-pad (a slide, a diagonal, the d-pad held while fire is tapped) and shots, the results,
// the question, ten games more, each begun by a single tap on 1 at the chooser and on j at the
// question, and the end by n. Its recording replays natively to the page's transcript. The bar,
// the help and the notices around the picture, in portrait and landscape.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { runNative } from "./native.mjs";
import { openPage, waitForScreenNear } from "./page_run.mjs";
import { readIndexedPng, rgbaOf } from "./png_indices.mjs";

const phone = { width: 390, height: 844, hasTouch: true, isMobile: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The chooser as the title leaves it, and as a game's question leaves it (in other colours).
const chooserScript = "shot:title a shot:chooser x y 1 wait:1 <esc> wait:1 j z shot:again";

let opened;
let choosers;
before(async () => {
  const shots = runNative(chooserScript).shots;
  choosers = Object.fromEntries(["chooser", "again"].map((name) => {
    const shot = readIndexedPng(shots[name]);
    return [name, { width: shot.width, height: shot.height, rgba: rgbaOf(shot) }];
  }));
  opened = await openPage("", null, phone);
});
after(async () => {
  await opened?.browser.close();
});

async function boxOf(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
  });
}

// A finger on the middle of `selector` for `heldMs`: a tenth of a second is a tap.
async function tap(page, selector, heldMs = 100) {
  const box = await boxOf(page, selector);
  const touch = await page.touchscreen.touchStart((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  await sleep(heldMs);
  await touch.end();
}

// A point on the d-pad towards `dx`, `dy` (each -1, 0 or 1).
async function padPoint(page, dx, dy) {
  const box = await boxOf(page, "#dpad");
  return [(box.left + box.right) / 2 + dx * box.width * 0.35, (box.top + box.bottom) / 2 + dy * box.height * 0.35];
}

// Waits until the page has the viewport's size and has drawn a frame at it: its layout is then
// the one for that size.
async function laidOutAt(page, width, height) {
  await page.waitForFunction((w, h) => window.innerWidth === w && window.innerHeight === h, {}, width, height);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// How many presses of `key` ("<down>") the page's recording holds: the program has taken them.
async function pressesOf(page, key) {
  return (await page.evaluate(() => window.kopflos.recording())).split("+" + key).length - 1;
}

// Waits until the recording holds more presses of each of `keys` than `before` says it had.
async function waitForPresses(page, keys, before) {
  for (const key of keys) {
    await page.waitForFunction((k, n) => window.kopflos.recording().split("+" + k).length - 1 > n, { timeout: 15000 }, key, before[key]);
  }
}

// The presses of each of `keys` the recording holds now.
async function pressCounts(page, keys) {
  const counts = {};
  for (const key of keys) counts[key] = await pressesOf(page, key);
  return counts;
}

async function transcriptOf(page) {
  return page.evaluate(() => window.kopflos.transcript());
}

async function countOf(page, text) {
  return (await transcriptOf(page)).split(text).length - 1;
}

// Holds a finger on `selector` until the transcript holds `text` more than `count` times: Esc in
// a game, whose every pass empties the keyboard before it waits, so that a tap that comes while
// a shot's sounds play is lost; the held key's repeats reach the next pass.
async function holdUntilMore(page, selector, text, count) {
  const box = await boxOf(page, selector);
  const touch = await page.touchscreen.touchStart((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  try {
    await page.waitForFunction((t, n) => window.kopflos.transcript().split(t).length - 1 > n, { timeout: 30000 }, text, count);
  } catch (error) {
    assert.fail(`no new '${text}' while ${selector} was held; the transcript ends:\n${(await transcriptOf(page)).slice(-400)}`);
  } finally {
    await touch.end();
  }
}

// Waits until `ready(transcript)` holds, or fails saying `what` did not happen.
async function waitForTranscript(page, ready, what, timeoutMs = 15000) {
  try {
    await page.waitForFunction(`(${ready})(window.kopflos.transcript())`, { timeout: timeoutMs });
  } catch (error) {
    const recording = await page.evaluate(() => window.kopflos.recording());
    assert.fail(`${what}; the transcript ends:\n${(await transcriptOf(page)).slice(-400)}\nthe recording ends:\n${recording.slice(-300)}`);
  }
}

const question = "Nochmal spielen (j/n)?\n";

// Ends the game by Esc and passes its results by a tap on 3, which the question reads and loses.
// The return fire may have ended the game already, and keys of the game then have passed the
// results too.
async function endGameAtQuestion(page) {
  const over = (text) => text.endsWith("[Taste drücken]\n") || text.endsWith("Nochmal spielen (j/n)?\n");
  if (!over(await transcriptOf(page))) {
    await holdUntilMore(page, '#keys [data-code="Escape"]', "RESUMEE", await countOf(page, "RESUMEE"));
  }
  await waitForTranscript(page, over, "no results");
  if (!(await transcriptOf(page)).endsWith(question)) await tap(page, '#keys [data-code="Digit3"]');
  await waitForTranscript(page, (text) => text.endsWith("Nochmal spielen (j/n)?\n"), "no question after the results");
}

// A single tap on 1 at the chooser: the next game's score line says it was taken.
async function tapOneAtChooser(page, game) {
  const games = await countOf(page, "Score:");
  await tap(page, '#keys [data-code="Digit1"]');
  await waitForTranscript(page, `(text) => text.split("Score:").length - 1 > ${games}`, `game ${game}: the tap on 1 was not taken`);
}

// The score the results screen gave: the number after "Dein Punktestand:".
function finalScore(transcript) {
  const lines = transcript.split("\n");
  const at = lines.findIndex((line) => line.endsWith("Dein Punktestand: "));
  return at < 0 ? null : Number(lines[at + 1].split(": ")[1]);
}

test("the touch controls and the bar sit beside the picture, each big enough for a finger; the help and a notice leave it", async () => {
  const { page } = opened;
  assert.equal(await page.$eval("body", (body) => body.classList.contains("touch")), true);
  for (const [width, height] of [[390, 844], [844, 390]]) {
    await page.setViewport({ ...phone, width, height });
    await laidOutAt(page, width, height);
    const picture = await boxOf(page, "#screen");
    assert.ok(picture.width > width / 2, `the picture keeps most of the ${width}x${height} screen: ${picture.width}`);
    const targets = await page.$$eval("#dpad, #keys button, #bar button, #volume", (elements) =>
      elements.map((element) => {
        const box = element.getBoundingClientRect();
        return { name: element.id || element.textContent, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
      }),
    );
    for (const target of targets) {
      const overlaps = target.left < picture.right && target.right > picture.left && target.top < picture.bottom && target.bottom > picture.top;
      assert.ok(!overlaps, `${target.name} covers the picture at ${width}x${height}`);
      assert.ok(target.right <= width && target.bottom <= height, `${target.name} is off the ${width}x${height} screen`);
    }
    for (const target of targets) {
      const [across, high] = [target.right - target.left, target.bottom - target.top];
      assert.ok(across >= 44 && high >= 44, `${target.name} is ${across}x${high} at ${width}x${height}`);
    }
    // The help opens and closes by taps, and a tap on its close button reaches nothing under it.
    await tap(page, "#help-button");
    assert.equal(await page.$eval("#help", (element) => element.hidden), false, `the help opens at ${width}x${height}`);
    await tap(page, "#help-close");
    assert.equal(await page.$eval("#help", (element) => element.hidden), true, `the help closes at ${width}x${height}`);
    assert.equal(await page.$eval("#mute", (element) => element.getAttribute("aria-pressed")), "false", "the sound is on");
    // A notice lies beside the picture or on its foot, away from the wordmark and the texts.
    await tap(page, "#mute");
    const notice = await boxOf(page, "#notice");
    await tap(page, "#mute");
    const clear = notice.top >= picture.top + picture.height * 0.85 || notice.bottom <= picture.top || notice.left >= picture.right || notice.right <= picture.left;
    assert.ok(clear, `the notice at ${JSON.stringify(notice)} covers the picture at ${JSON.stringify(picture)}`);
  }
  await page.setViewport(phone);
});

test("games played by taps alone, each prompt answered by a single tap, replay natively to the same transcript", async (t) => {
  const { page, consoleErrors } = opened;
  await t.test("a tap starts the game, and fast forward passes the intro and the title", async () => {
    await tap(page, "#overlay");
    assert.equal(await page.$eval("#overlay", (element) => element.hidden), true);
    await tap(page, "#fast");
    await waitForScreenNear(page, choosers.chooser, 60000);
    await tap(page, "#fast");
    assert.equal(await page.$eval("#fast", (button) => button.getAttribute("aria-pressed")), "false");
  });
  await t.test("a single tap on 1 at the chooser starts the first game", async () => {
    await tapOneAtChooser(page, 1);
  });
  await t.test("the d-pad moves, slides and holds a diagonal while fire is tapped", async () => {
    // Each move lasts until the recording shows that the program took its presses.
    const directions = ["<down>", "<right>", "<up>", "<left>", "<space>"];
    let before = await pressCounts(page, directions);
    const touch = await page.touchscreen.touchStart(...(await padPoint(page, 0, 1)));
    await waitForPresses(page, ["<down>"], before);
    await touch.move(...(await padPoint(page, 1, 0))); // down released, right pressed
    await waitForPresses(page, ["<right>"], before);
    await touch.move(...(await padPoint(page, -1, -1))); // right released, up and left pressed
    await waitForPresses(page, ["<up>", "<left>"], before);
    before = await pressCounts(page, directions);
    await tap(page, "#keys .fire"); // a second finger while the first holds the diagonal
    await waitForPresses(page, ["<space>"], before);
    await touch.end();
    assert.deepEqual(await page.$eval("#dpad", (pad) => pad.className), "", "the lifted finger released the d-pad");
  });
  await t.test("a sweep of shots across the street", async () => {
    // Each move holds a direction a while and fires at the end; a figure under the crosshair
    // then is hit.
    const moves = [[1, 0], [1, 1], [0, 1], [-1, 0], [-1, 0], [0, -1], [1, 0], [1, 1], [-1, 1], [0, -1], [1, -1], [-1, 0]];
    for (let round = 0; round < 2; ++round) {
      for (const [dx, dy] of moves) {
        const held = [dx > 0 ? "<right>" : dx < 0 ? "<left>" : null, dy > 0 ? "<down>" : dy < 0 ? "<up>" : null].filter(Boolean);
        const before = await pressCounts(page, [...held, "<space>"]);
        const touch = await page.touchscreen.touchStart(...(await padPoint(page, dx, dy)));
        await waitForPresses(page, held, before);
        await touch.end();
        await tap(page, "#keys .fire");
        await waitForPresses(page, ["<space>"], before);
      }
    }
  });
  await t.test("ten times: Esc, the results, and a single tap on j at the question and on 1 at the chooser", async () => {
    // The question tests its four reads for j, J, n and N in turn, and the chooser its three
    // for 1, 2 and 3: a short tap that the page let go at once met the wanted read only now and
    // then, and a miss here fails at once.
    for (let game = 2; game <= 11; ++game) {
      await endGameAtQuestion(page);
      await tap(page, '#keys [data-code="KeyJ"]');
      await waitForScreenNear(page, choosers.again, 15000).catch(() => assert.fail(`game ${game}: the tap on j was not taken`));
      await tapOneAtChooser(page, game);
    }
  });
  await t.test("the last results, the question, and a single tap on n ends the program", async () => {
    await endGameAtQuestion(page);
    await tap(page, '#keys [data-code="KeyN"]');
    await page.waitForSelector("#overlay:not([hidden])", { timeout: 15000 });
    assert.equal(await page.evaluate(() => window.kopflos.lastStatus), 0);
  });
  await t.test("the recording holds the taps and replays natively to the same transcript", async () => {
    const [recording, transcript] = await page.evaluate(() => [window.kopflos.recording(), window.kopflos.transcript()]);
    // Presses and releases of every kind of control, as a keyboard gives them; the program
    // ended while n was held.
    for (const key of ["<down>", "<right>", "<up>", "<left>", "<space>", "<esc>", "1", "3", "j", "n"]) {
      assert.ok(recording.includes("+" + key), `pressed ${key}`);
      if (key !== "n") assert.ok(recording.includes("-" + key), `released ${key}`);
    }
    const replay = runNative(recording);
    t.diagnostic(`replay: status ${replay.status}, '${replay.stderr}'`);
    assert.equal(replay.transcript, transcript, "the replay printed what the page printed");
    const score = finalScore(transcript);
    t.diagnostic(`the sweep scored ${score}`);
    assert.ok(score !== null, "the results gave a score");
    assert.deepEqual(consoleErrors, []);
  });
});
