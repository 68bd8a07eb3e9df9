// The page's buttons and words: German in a German browser, English else; mute and volume on the
// output's gain only, said in a notice over the picture; the help; the game's icons.
import assert from "node:assert/strict";
import { test } from "node:test";

import { openPage } from "./page_run.mjs";

const german = () => Object.defineProperty(navigator, "language", { get: () => "de-DE" });

for (const [language, beforeLoad, words] of [
  ["German", german, { start: /^Klicken, tippen oder eine Taste drücken/, mute: "Ton aus", muted: "Ton aus", lang: "de" }],
  ["English", null, { start: /^Click, tap or press a key/, mute: "Mute", muted: "Sound off", lang: "en" }],
]) {
  test(`the page speaks ${language} when the browser is set to it; mute and volume act on the output and are noticed`, async () => {
    const { browser, page, consoleErrors } = await openPage("", beforeLoad);
    try {
      assert.match(await page.$eval("#overlay-text", (element) => element.textContent), words.start);
      assert.equal(await page.evaluate(() => document.documentElement.lang), words.lang);
      assert.equal(await page.$eval("#mute", (element) => element.textContent), words.mute);
      // The help lists the game's keys and the page's own.
      await page.keyboard.press("F1");
      const help = await page.$eval("#help", (element) => (element.hidden ? "" : element.textContent));
      for (const key of ["Esc", "1 2 3", "j / n", "Alt+Enter", "Tab", "F8"]) assert.ok(help.includes(key), `help names ${key}`);
      await page.keyboard.press("Escape");
      assert.equal(await page.$eval("#help", (element) => element.hidden), true, "Esc closes the help");

      await page.click("#overlay");
      const gain = () => page.evaluate(() => window.kopflos.audio.gain);
      assert.equal(await gain(), 0.8, "the volume the page starts at");
      await page.click("#mute");
      assert.equal(await gain(), 0);
      assert.equal(await page.$eval("#notice", (element) => (element.hidden ? null : element.textContent)), words.muted);
      // A volume set unmutes, at that volume.
      await page.$eval("#volume", (slider) => {
        slider.value = "35";
        slider.dispatchEvent(new Event("input"));
      });
      assert.equal(await gain(), 0.35);
      assert.match(await page.$eval("#notice", (element) => element.textContent), /35 %/);
      await page.waitForSelector("#notice[hidden]", { timeout: 4000 });
      assert.deepEqual(consoleErrors, []);
    } finally {
      await browser.close();
    }
  });
}

test("the page carries the game's icons as data, and a description for link previews", async () => {
  const { browser, page } = await openPage();
  try {
    const heads = await page.evaluate(() => ({
      icons: [...document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]')].map((link) => link.href),
      description: document.querySelector('meta[name="description"]')?.content,
      ogTitle: document.querySelector('meta[property="og:title"]')?.content,
    }));
    assert.equal(heads.icons.length, 3);
    for (const href of heads.icons) assert.match(href, /^data:image\/(png|svg\+xml);base64,[A-Za-z0-9+/]+=*$/);
    const png = Buffer.from(heads.icons[2].split(",")[1], "base64");
    assert.equal(png.readUInt32BE(16), 256, "the home-screen icon is the 256-pixel one");
    assert.ok(heads.description.length > 20);
    assert.equal(heads.ogTitle, "Kopflos");
  } finally {
    await browser.close();
  }
});
