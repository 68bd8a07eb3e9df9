// The picture's size and place: the largest 4:3 box the page has room for, the bar beside it or
// below it and never over it, a resize fitted at once, and the canvas that box's size in device
// pixels, the frame sharply scaled onto it: each pixel a block, with at most a soft edge.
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

// The channels of pixel `i` of a `width`-wide frame and the neighbours around it, per channel
// the least and the most.
function neighbourRange(rgba, width, height, i) {
  const [column, row] = [i % width, Math.floor(i / width)];
  const range = [0, 1, 2, 3].map(() => [255, 0]);
  for (let y = Math.max(0, row - 1); y <= Math.min(height - 1, row + 1); ++y) {
    for (let x = Math.max(0, column - 1); x <= Math.min(width - 1, column + 1); ++x) {
      for (let k = 0; k < 4; ++k) {
        const value = rgba[(y * width + x) * 4 + k];
        range[k] = [Math.min(range[k][0], value), Math.max(range[k][1], value)];
      }
    }
  }
  return range;
}

// Checks that the canvas is the picture's size in device pixels and shows `shot` (its colours
// `rgba`) sharply scaled: each block's centre in the native runner's colour exactly, and only a
// block narrower than two canvas pixels may show there a mix of its pixel and its neighbours.
async function checkSharpPicture(page, shot, rgba, where) {
  const { picture, canvas } = await layoutOf(page);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  assert.deepEqual([canvas.width, canvas.height], [Math.round(picture.width * ratio), Math.round(picture.height * ratio)], where);
  const sharp = canvas.width >= 2 * shot.width && canvas.height >= 2 * shot.height;
  const frame = await frameOnCanvas(page, shot.width, shot.height);
  let [differing, unmixed] = [0, 0];
  for (let i = 0; i < shot.width * shot.height; ++i) {
    const channels = [0, 1, 2, 3].map((k) => frame[i * 4 + k]);
    if (channels.every((value, k) => value === rgba[i * 4 + k])) continue;
    ++differing;
    const range = neighbourRange(rgba, shot.width, shot.height, i);
    if (!channels.every((value, k) => value >= range[k][0] && value <= range[k][1])) ++unmixed;
  }
  assert.equal(unmixed, 0, `${unmixed} pixels show no mix of the native chooser's ${where}`);
  if (sharp) assert.equal(differing, 0, `${differing} pixels differ from the native chooser ${where}`);
}

// The native runner's chooser, as a shot and its colours, from a run in `page`.
async function chooserOf(page) {
  const run = await runInPage(page, "shot:title a shot:chooser");
  assert.ok(run.shots.chooser, run.stderr);
  const shot = readIndexedPng(run.shots.chooser);
  return { shot, rgba: Array.from(rgbaOf(shot)) };
}

test("the canvas is the picture's size in device pixels, each pixel of the frame a sharp block", async () => {
  const { page } = opened;
  const { shot, rgba } = await chooserOf(page);
  for (const [width, height] of [[1366, 657], [1280, 960], [390, 844], [700, 500]]) {
    await page.setViewport({ width, height });
    await checkSharpPicture(page, shot, rgba, `at ${width}x${height}`);
  }
  assert.equal(await page.$eval("#screen", (element) => getComputedStyle(element).imageRendering), "auto");
});

test("at two device pixels a CSS pixel the canvas has twice the picture's CSS size", async () => {
  const { browser, page } = await openPage("", null, { width: 700, height: 500, deviceScaleFactor: 2 });
  try {
    assert.equal(await page.evaluate(() => window.devicePixelRatio), 2);
    const { shot, rgba } = await chooserOf(page);
    await checkSharpPicture(page, shot, rgba, "at 700x500 x2");
  } finally {
    await browser.close();
  }
});
