// The picture's size and place: the largest 4:3 box the page has room for, the bar beside it or
// below it and never over it, a resize fitted at once, and the frame enlarged by the smallest
// whole factors that reach the box, each of its pixels one block, before the smooth shrink.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { frameOnCanvas, openPage, runInPage } from "./page_run.mjs";
import { readIndexedPng, rgbaOf } from "./png_indices.mjs";

let opened;
before(async () => {
  opened = await openPage("", null, { width: 1366, height: 657 });
});
after(async () => {
  await opened?.browser.close();
});

// The boxes of the picture and the bar, and the canvas's own size, after the page has drawn.
async function layoutOf(page) {
  return page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    const box = (id) => {
      const { left, top, right, bottom, width, height } = document.getElementById(id).getBoundingClientRect();
      return { left, top, right, bottom, width, height };
    };
    const canvas = document.getElementById("screen");
    return { picture: box("screen"), bar: box("bar"), canvas: { width: canvas.width, height: canvas.height } };
  });
}

const overlaps = (a, b) => a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;

test("the picture is the largest 4:3 box that fits beside or below the bar, re-fitted at each resize", async () => {
  const { page } = opened;
  // [viewport, the picture's size, where the bar is]: beside costs nothing where the page is
  // wider than 4:3; where it is not, the bar goes below and the picture takes the rest.
  for (const [width, height, picture, place] of [
    [1366, 657, [876, 657], "beside"],
    [1280, 960, null, "below"],
    [390, 844, [390, 293], "below"],
    [1920, 1080, [1440, 1080], "beside"],
    [1366, 657, [876, 657], "beside"],
  ]) {
    await page.setViewport({ width, height });
    const layout = await layoutOf(page);
    const where = `at ${width}x${height}`;
    assert.equal(await page.evaluate(() => document.body.dataset.bar), place, where);
    assert.ok(!overlaps(layout.picture, layout.bar), `the bar covers the picture ${where}`);
    for (const box of [layout.picture, layout.bar]) {
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height, `off the page ${where}`);
    }
    if (picture) {
      assert.deepEqual([layout.picture.width, layout.picture.height], picture, where);
    } else {
      // The bar below takes its own height and no more: the picture fills the rest at 4:3.
      const room = height - layout.bar.height;
      assert.ok(Math.abs(layout.picture.height - room) <= 1, `${layout.picture.height} of ${room} px ${where}`);
      assert.ok(Math.abs(layout.picture.width - (layout.picture.height * 4) / 3) <= 1, where);
      assert.ok(layout.picture.height > 900, `the bar takes ${height - layout.picture.height} px ${where}`);
    }
  }
});

test("the canvas holds the frame enlarged by the smallest whole factors that reach the picture", async () => {
  const { page } = opened;
  const run = await runInPage(page, "shot:title a shot:chooser");
  assert.ok(run.shots.chooser, run.stderr);
  const shot = readIndexedPng(run.shots.chooser);
  const rgba = Array.from(rgbaOf(shot));
  for (const [width, height] of [[1366, 657], [1280, 960], [390, 844], [700, 500]]) {
    await page.setViewport({ width, height });
    const { picture, canvas } = await layoutOf(page);
    const where = `at ${width}x${height}`;
    const factors = [Math.ceil(picture.width / shot.width), Math.ceil(picture.height / shot.height)].map((f) => Math.max(1, f));
    assert.deepEqual([canvas.width, canvas.height], [shot.width * factors[0], shot.height * factors[1]], where);
    // Every block one colour, and the colours the native runner's shot has.
    const frame = await frameOnCanvas(page, shot.width, shot.height);
    assert.ok(frame !== null, where);
    const differing = frame.filter((value, i) => value !== rgba[i]).length;
    assert.equal(differing, 0, `${differing} numbers differ from the native chooser ${where}`);
  }
  assert.equal(await page.$eval("#screen", (element) => getComputedStyle(element).imageRendering), "auto");
});
