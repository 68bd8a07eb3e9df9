// A phone's session played by taps alone: the start by a tap, the chooser, a game with moves on
// the d-pad (a slide, a diagonal, the d-pad held while fire is tapped) and shots, the results,
// the question and the end. Its recording replays natively to the page's transcript.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { runNative } from "./native.mjs";
import { openPage } from "./page_run.mjs";

const phone = { width: 390, height: 844, hasTouch: true, isMobile: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let opened;
before(async () => {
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

async function transcriptOf(page) {
  return page.evaluate(() => window.kopflos.transcript());
}

async function countOf(page, text) {
  return (await transcriptOf(page)).split(text).length - 1;
}

// Taps `selector` about every `intervalMs` until the transcript holds `text` more than `count`
// times, at most `taps` times. A loop of several key reads waits in steps of a few milliseconds,
// and taps at a steady beat can meet the same read every time; an uneven beat meets each in turn.
// A tap gives one key, and a loop of n reads takes it with the one that wants it only once in
// about n times: `taps` must leave a miss of every one unlikely.
async function tapsUntilMore(page, selector, text, count, intervalMs, taps) {
  for (let tapped = 0; tapped < taps && (await countOf(page, text)) <= count; ++tapped) {
    await tap(page, selector);
    await sleep(intervalMs + ((tapped * 37) % 100));
  }
  return (await countOf(page, text)) > count;
}

async function tapUntilMore(page, selector, text, count, intervalMs, taps = 30) {
  const more = await tapsUntilMore(page, selector, text, count, intervalMs, taps);
  assert.ok(more, `no new '${text}' after taps on ${selector}; the transcript ends:\n${(await transcriptOf(page)).slice(-400)}`);
}

async function waitForText(page, text, timeoutMs) {
  await page.waitForFunction((wanted) => window.kopflos.transcript().includes(wanted), { timeout: timeoutMs }, text);
}

// The score the results screen gave: the number after "Dein Punktestand:".
function finalScore(transcript) {
  const lines = transcript.split("\n");
  const at = lines.findIndex((line) => line.endsWith("Dein Punktestand: "));
  return at < 0 ? null : Number(lines[at + 1].split(": ")[1]);
}

test("the touch controls sit beside the picture, each big enough for a finger", async () => {
  const { page } = opened;
  assert.equal(await page.$eval("body", (body) => body.classList.contains("touch")), true);
  for (const [width, height] of [[390, 844], [844, 390]]) {
    await page.setViewport({ ...phone, width, height });
    await sleep(200);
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
    for (const target of targets.filter((t) => t.name !== "volume")) {
      assert.ok(target.right - target.left >= 44 && target.bottom - target.top >= 36, `${target.name} is too small`);
    }
    for (const button of await page.$$eval("#keys button", (elements) => elements.map((e) => e.getBoundingClientRect().height))) {
      assert.ok(button >= 44, `a key button is ${button} px high`);
    }
  }
  await page.setViewport(phone);
});

test("a game played by taps alone replays natively to the same transcript", async (t) => {
  const { page, consoleErrors } = opened;
  await t.test("a tap starts the game", async () => {
    await tap(page, "#overlay");
    assert.equal(await page.$eval("#overlay", (element) => element.hidden), true);
  });
  await t.test("taps on 1 pass the title and choose the first game at the chooser", async () => {
    // Taps during the title song wait in the keyboard's buffer; the chooser's reads take them.
    await tapUntilMore(page, '#keys [data-code="Digit1"]', "Score:", 0, 1000, 60);
  });
  await t.test("the d-pad moves, slides and holds a diagonal while fire is tapped", async () => {
    const touch = await page.touchscreen.touchStart(...(await padPoint(page, 0, 1)));
    await sleep(300);
    await touch.move(...(await padPoint(page, 1, 0))); // down released, right pressed
    await sleep(300);
    await touch.move(...(await padPoint(page, -1, -1))); // right released, up and left pressed
    await sleep(200);
    await tap(page, "#keys .fire"); // a second finger while the first holds the diagonal
    await sleep(200);
    await touch.end();
    assert.deepEqual(await page.$eval("#dpad", (pad) => pad.className), "", "the lifted finger released the d-pad");
  });
  await t.test("a sweep of shots across the street", async () => {
    // Each move holds a direction a while and fires at the end; a figure under the crosshair
    // then is hit.
    const moves = [[1, 0], [1, 1], [0, 1], [-1, 0], [-1, 0], [0, -1], [1, 0], [1, 1], [-1, 1], [0, -1], [1, -1], [-1, 0]];
    for (let round = 0; round < 2; ++round) {
      for (const [dx, dy] of moves) {
        const touch = await page.touchscreen.touchStart(...(await padPoint(page, dx, dy)));
        await sleep(250);
        await touch.end();
        await tap(page, "#keys .fire");
        await sleep(150);
      }
    }
  });
  await t.test("Esc gives the results, a j there another game from the chooser", async () => {
    // The return fire may have taken all the energy in the sweep, and the sweep's keys then
    // have left the results for the question.
    await tapUntilMore(page, '#keys [data-code="Escape"]', "RESUMEE", 0, 2000);
    await waitForText(page, "[Taste drücken]", 15000);
    // Held a moment, so that its repeats reach the question's "j" test, wherever it is. The
    // chooser shows no text: only the next game's score says that j was taken, and a j held
    // again at the chooser is lost there, as a 1 at the question is.
    const games = await countOf(page, "Score:");
    let started = false;
    for (let hold = 0; hold < 4 && !started; ++hold) {
      await tap(page, '#keys [data-code="KeyJ"]', 1500);
      started = await tapsUntilMore(page, '#keys [data-code="Digit1"]', "Score:", games, 1000, 12);
    }
    assert.ok(started, `no new game after j and 1; the transcript ends:\n${(await transcriptOf(page)).slice(-400)}`);
  });
  await t.test("the next game's results, the question, and n ends the program", async () => {
    await tapUntilMore(page, '#keys [data-code="Escape"]', "RESUMEE", await countOf(page, "RESUMEE"), 2000);
    await page.waitForFunction(() => window.kopflos.transcript().endsWith("[Taste drücken]\n"), { timeout: 15000 });
    // Not j, which would start another game.
    await tapUntilMore(page, '#keys [data-code="Digit3"]', "Nochmal spielen", await countOf(page, "Nochmal spielen"), 1000);
    // Each of the question's tests reads a key of its own: n held a moment, so that its repeats
    // reach the "n" test, and held again until one has; a fresh press after the program's end
    // leaves its last screen.
    await tap(page, '#keys [data-code="KeyN"]', 1500);
    for (let press = 0; press < 10 && (await page.$eval("#overlay", (element) => element.hidden)); ++press) {
      await sleep(1000);
      await tap(page, '#keys [data-code="KeyN"]', 1500);
    }
    assert.equal(await page.$eval("#overlay", (element) => element.hidden), false, "the program ended");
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
