// What the page does with bad input: a script in the address that does not parse, and a browser
// that lacks WebAssembly or Web Audio.
import assert from "node:assert/strict";
import { test } from "node:test";

import { runNative } from "./native.mjs";
import { openPage } from "./page_run.mjs";

async function messageOf(page) {
  await page.waitForSelector("#message:not([hidden])", { timeout: 10000 });
  return page.$eval("#message", (element) => element.textContent);
}

test("a script in the address that does not parse is refused in the native runner's words", async () => {
  const script = "1 wait:soon <esc>";
  const native = runNative(script);
  assert.equal(native.status, 2);
  const { browser, page, consoleErrors } = await openPage("?script=" + encodeURIComponent(script));
  try {
    const message = await messageOf(page);
    assert.ok(message.includes(native.stderr), `page says '${message}', native '${native.stderr}'`);
    assert.ok(message.includes("status 2"));
    assert.ok(consoleErrors.includes(native.stderr), `console: ${consoleErrors.join(" | ")}`);
    assert.equal(await page.evaluate(() => window.kopflos.lastStatus), 2);
  } finally {
    await browser.close();
  }
});

test("a script in the address runs on the virtual clock to the native status", async () => {
  const script = "1 shot:play <esc> wait:1 n";
  const native = runNative(script);
  const { browser, page } = await openPage("?script=" + encodeURIComponent(script));
  try {
    const message = await messageOf(page);
    assert.ok(message.includes(`status ${native.status}`), message);
    const transcript = await page.evaluate(() => window.kopflos.lastResult.transcript);
    assert.equal(transcript, native.transcript);
  } finally {
    await browser.close();
  }
});

for (const [missing, remove, says] of [
  ["WebAssembly", () => delete window.WebAssembly, /cannot run WebAssembly/],
  ["Web Audio", () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  }, /has no Web Audio/],
]) {
  test(`a browser without ${missing} is told so on the page`, async () => {
    const { browser, page } = await openPage("", remove);
    try {
      assert.match(await messageOf(page), says);
      assert.equal(await page.$eval("#overlay", (element) => element.hidden), true);
    } finally {
      await browser.close();
    }
  });
}
