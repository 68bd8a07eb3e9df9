// What the page does with bad input (a script in the address that does not parse, run() given
// what no command line could give, a browser that lacks WebAssembly or Web Audio), and where it
// may be opened from.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import { test } from "node:test";

import { launchBrowser } from "./browser.mjs";
import { runNative, webPage } from "./native.mjs";
import { openPage, runInPage } from "./page_run.mjs";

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

test("run() refuses a script, options or clock of the wrong kind in the runner's words", async () => {
  // The script and the options as expressions in the page, and the line each is refused with.
  const cases = [
    ["42", "{}", "run() wants the script as a string, not a number"],
    ["new TextEncoder().encode('1 <esc>')", "{}", "run() wants the script as a string, not an object"],
    ["undefined", "{}", "run() wants the script as a string, not undefined"],
    ["'1 <esc>'", "null", 'run() wants its options as an object such as {clock: "23:59:50"}, not null'],
    ["'1 <esc>'", "'23:59:50'", 'run() wants its options as an object such as {clock: "23:59:50"}, not a string'],
    ["'1 <esc>'", "{clok: '23:59:50'}", "unknown option 'clok' for run() (it takes clock)"],
    ["'1 <esc>'", "{clock: 43200}", 'run() wants the clock as a string such as "23:59:50", not a number'],
  ];
  const { browser, page } = await openPage();
  try {
    for (const [script, options, line] of cases) {
      const outcome = await page.evaluate(`window.kopflos.run(${script}, ${options}).then(
        () => "resolved", (error) => ({ name: error.name, message: error.message, status: error.status }))`);
      assert.deepEqual(outcome, { name: "TypeError", message: "kopflos: " + line, status: 2 }, `${script}, ${options}`);
    }
  } finally {
    await browser.close();
  }
});

test("a clock with a NUL in it is refused as the native --clock refuses text after the time", async () => {
  const script = "1 <esc> wait:1 n";
  const { browser, page } = await openPage();
  try {
    for (const tail of ["\0junk", "\0"]) {
      const web = await runInPage(page, script, { clock: "12:00:00" + tail });
      // The native runner given the NUL as the page shows it.
      const native = runNative(script, ["--clock", "12:00:00" + tail.replace("\0", "\\0")]);
      assert.equal(native.status, 2);
      assert.equal(web.status, native.status, JSON.stringify(tail));
      assert.equal(web.stderr, native.stderr);
      assert.equal(web.transcript, "");
    }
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

test("the page served by a plain static web server runs a script as from disk", async () => {
  const server = http.createServer((request, response) => {
    if (new URL(request.url, "http://localhost").pathname !== "/kopflos.html") {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": "text/html" });
    fs.createReadStream(webPage).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const script = "1 shot:play <esc> wait:1 n";
    await page.goto(`http://127.0.0.1:${server.address().port}/kopflos.html`);
    const web = await runInPage(page, script);
    const native = runNative(script);
    assert.equal(web.status, native.status);
    assert.equal(web.transcript, native.transcript);
  } finally {
    await browser.close();
    server.close();
  }
});
