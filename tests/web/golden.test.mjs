// The golden sessions run in the page give what the native runner gives: status, every
// transcript line, the colour numbers and palette of every shot, every captured sound byte.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { runNative, sourceDir } from "./native.mjs";
import { openPage, runInPage } from "./page_run.mjs";
import { readIndexedPng } from "./png_indices.mjs";

const goldenDir = path.join(sourceDir, "tests", "golden");

// The sessions whose options run() can give: none, or a --clock.
function sessions() {
  const found = [];
  for (const file of fs.readdirSync(goldenDir).filter((name) => name.endsWith(".script")).sort()) {
    const name = file.replace(/\.script$/, "");
    const argsFile = path.join(goldenDir, name + ".args");
    const args = fs.existsSync(argsFile) ? fs.readFileSync(argsFile, "utf8").split("\n").filter(Boolean) : [];
    if (args.length === 0 || (args.length === 2 && args[0] === "--clock")) {
      found.push({ name, script: fs.readFileSync(path.join(goldenDir, file), "utf8"), args });
    }
  }
  return found;
}

function assertSameTranscript(actual, expected) {
  const actualLines = actual.split("\n");
  const expectedLines = expected.split("\n");
  const differing = expectedLines.findIndex((line, i) => actualLines[i] !== line);
  if (differing >= 0) {
    assert.fail(`transcript line ${differing + 1}: page '${actualLines[differing]}', native '${expectedLines[differing]}'`);
  }
  assert.equal(actualLines.length, expectedLines.length, "transcript length");
}

function assertSameShots(actual, expected) {
  assert.deepEqual(Object.keys(actual), Object.keys(expected), "shot names");
  for (const name of Object.keys(expected)) {
    const page = readIndexedPng(actual[name]);
    const native = readIndexedPng(expected[name]);
    assert.deepEqual([page.width, page.height], [native.width, native.height], `shot ${name} size`);
    assert.ok(Buffer.from(page.pixels).equals(Buffer.from(native.pixels)), `shot ${name} colour numbers`);
    assert.ok(page.palette.equals(native.palette), `shot ${name} palette`);
  }
}

let opened;
before(async () => {
  opened = await openPage();
});
after(async () => {
  await opened?.browser.close();
});

for (const session of sessions()) {
  test(`golden session ${session.name} runs in the page as natively`, async () => {
    const native = runNative(session.script, session.args);
    const clock = session.args.length === 2 ? session.args[1] : undefined;
    const web = await runInPage(opened.page, session.script, { clock });
    assert.equal(web.status, native.status, "exit status");
    assert.equal(web.stderr, native.stderr, "what the run said");
    assertSameTranscript(web.transcript, native.transcript);
    assertSameShots(web.shots, native.shots);
    assert.equal(web.captures.length, native.captures.length, "number of sounds");
    native.captures.forEach((bytes, i) => assert.ok(web.captures[i].equals(bytes), `sound ${i + 1} bytes`));
    console.log(`# ${session.name}: page ${Math.round(web.milliseconds)} ms`);
  });
}

test("a second run in the same page starts afresh", async () => {
  const script = "1 shot:play <esc> wait:1 n\n";
  const first = await runInPage(opened.page, script);
  const second = await runInPage(opened.page, script);
  assert.equal(second.status, first.status);
  assert.equal(second.transcript, first.transcript);
  assert.ok(second.shots.play.equals(first.shots.play));
});

test("a shot named as a property every object has is in the result as natively", async () => {
  const names = ["__proto__", "constructor", "toString", "hasOwnProperty"];
  const script = "1 " + names.map((name) => "shot:" + name).join(" ") + " <esc> wait:1 n\n";
  const native = runNative(script);
  assert.deepEqual(Object.keys(native.shots).sort(), [...names].sort(), "the native runner's shots");
  const web = await runInPage(opened.page, script);
  assertSameShots(web.shots, native.shots);
  // The result itself, not only what the test made of it, has every name as a key of its own.
  const keys = await opened.page.evaluate(async (text) => Object.keys((await window.kopflos.run(text)).shots), script);
  assert.deepEqual(keys.sort(), [...names].sort());
});
