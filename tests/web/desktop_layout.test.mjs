// The page on a desktop where the bar sits below the picture: the end of a script in the address
// is said where it can be read, not under the bar, and a notice leaves the picture's upper part.
import assert from "node:assert/strict";
import { test } from "node:test";

import { openPage } from "./page_run.mjs";

for (const [width, height] of [[1280, 960], [800, 600]]) {
  test(`at ${width}x${height} the script's end line is in sight and a notice stays at the picture's foot`, async () => {
    const { browser, page } = await openPage("?script=" + encodeURIComponent("wait:0.5"), null, { width, height });
    try {
      await page.waitForFunction(() => document.getElementById("message").textContent.includes("The script ended with status"), { timeout: 60000 });
      assert.equal(await page.evaluate(() => document.body.dataset.bar), "below");
      // The topmost element at each end of the message's last line is the message itself.
      const seen = await page.$eval("#message", (message) => {
        const box = message.getBoundingClientRect();
        const y = box.bottom - 12;
        return [box.left + 12, box.right - 12].map((x) => document.elementFromPoint(x, y)?.id ?? null);
      });
      assert.deepEqual(seen, ["message", "message"], `the message's last line is under ${seen}`);
      await page.keyboard.press("F8");
      const [notice, picture] = await Promise.all(["#notice", "#screen"].map((selector) =>
        page.$eval(selector, (element) => JSON.parse(JSON.stringify(element.getBoundingClientRect())))));
      assert.ok(notice.top >= picture.top + picture.height * 0.85, `the notice at ${notice.top} covers the picture from ${picture.top}`);
      assert.ok(notice.bottom <= picture.bottom, "the notice lies on the picture");
    } finally {
      await browser.close();
    }
  });
}
