// The page's notices say the window's words, in German in a German browser and in English else:
// both come from host/notice_texts.txt.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { test } from "node:test";

import { nativeBuild } from "./native.mjs";
import { openPage } from "./page_run.mjs";

const german = () => Object.defineProperty(navigator, "language", { get: () => "de-DE" });
const windowWords = JSON.parse(execFileSync(path.join(nativeBuild, "tests", "notice-words"), { encoding: "utf8" }));

for (const [language, beforeLoad] of [["de", german], ["en", null]]) {
  test(`the page's notices in "${language}" are the window's`, async () => {
    const { browser, page, consoleErrors } = await openPage("", beforeLoad);
    try {
      const pageWords = await page.evaluate(() => {
        const texts = kopflosTexts(navigator.language);
        return { paused: texts.paused, fastOn: texts.fastOn, muted: texts.muted, volume70: texts.volumeIs(70) };
      });
      const words = windowWords[language];
      assert.equal(pageWords.paused, words.paused);
      assert.equal(pageWords.muted, words.muted);
      assert.equal(pageWords.volume70, words.volume70);
      // The page adds its button's sign.
      assert.equal(pageWords.fastOn, `${words.fastForward} ▶▶`);
      assert.deepEqual(consoleErrors, []);
    } finally {
      await browser.close();
    }
  });
}
