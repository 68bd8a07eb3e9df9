// Opens the web page in the tests' browser and runs scripts in it through window.kopflos.run().
import { launchBrowser } from "./browser.mjs";
import { webPage } from "./native.mjs";

export const pageAddress = "file://" + webPage;

// A browser with the page open (in `viewport` if given, before it loads); console errors and
// the page's uncaught errors from the load on are kept in `consoleErrors`.
export async function openPage(query = "", beforeLoad = null, viewport = null) {
  const browser = await launchBrowser([], { touch: Boolean(viewport?.hasTouch) });
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const consoleErrors = [];
  page.on("console", (message) => message.type() === "error" && consoleErrors.push(message.text()));
  page.on("pageerror", (error) => consoleErrors.push(String(error)));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(pageAddress + query);
  return { browser, page, consoleErrors };
}

// Runs `scriptText` in the page and gives what run() resolved to, bytes as Buffers, with the
// run's wall time in milliseconds.
export async function runInPage(page, scriptText, options = {}) {
  const result = await page.evaluate(
    async (text, runOptions) => {
      const base64 = (bytes) => {
        let binary = "";
        for (let i = 0; i < bytes.length; i += 0x8000) {
          binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return btoa(binary);
      };
      const began = performance.now();
      const run = await window.kopflos.run(text, runOptions);
      const milliseconds = performance.now() - began;
      // As pairs: WebDriver BiDi gives an object back through its prototype setter, which would
      // drop a shot named __proto__.
      const shots = Object.entries(run.shots).map(([name, bytes]) => [name, base64(bytes)]);
      return { ...run, shots, captures: run.captures.map(base64), milliseconds };
    },
    scriptText,
    options,
  );
  // Without a prototype, as run() gives them, so that a shot named __proto__ is kept.
  const shots = Object.create(null);
  for (const [name, text] of result.shots) shots[name] = Buffer.from(text, "base64");
  return { ...result, shots, captures: result.captures.map((text) => Buffer.from(text, "base64")) };
}

// The frame the canvas shows, at the frame's size (`width` x `height`, 4 numbers a pixel), read
// at each pixel's block centre on the canvas that holds it sharply scaled: one canvas pixel
// wholly inside the block wherever the block is at least two canvas pixels across.
export async function frameOnCanvas(page, width, height) {
  // As base64: over WebDriver BiDi an array of the pixels takes seconds to come across.
  const read = await page.evaluate(
    ({ width, height }) => {
      const canvas = document.getElementById("screen");
      const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const frame = new Uint8Array(width * height * 4);
      const centre = (at, length, shown) => Math.floor(((at + 0.5) * shown) / length);
      for (let row = 0; row < height; ++row) {
        const y = centre(row, height, canvas.height);
        for (let column = 0; column < width; ++column) {
          const from = (y * canvas.width + centre(column, width, canvas.width)) * 4;
          frame.set(bytes.subarray(from, from + 4), (row * width + column) * 4);
        }
      }
      let binary = "";
      for (let i = 0; i < frame.length; i += 0x8000) binary += String.fromCharCode.apply(null, frame.subarray(i, i + 0x8000));
      return btoa(binary);
    },
    { width, height },
  );
  return Array.from(Buffer.from(read, "base64"));
}

// Whether the canvas shows `shot` ({width, height, rgba} as an array), pixel for pixel.
export async function showsScreen(page, shot) {
  const frame = await frameOnCanvas(page, shot.width, shot.height);
  return frame.every((value, i) => value === shot.rgba[i]);
}

// Waits until the canvas shows `shot` ({width, height, rgba}) near enough: at each pixel's block
// centre its colours differ from the shot's by less than `meanDifference` on average, as a canvas
// about the frame's size (a phone's) smooths the edges of blocks little more than a pixel across.
export async function waitForScreenNear(page, shot, timeoutMs, meanDifference = 6) {
  await page.waitForFunction(
    ({ width, height, rgba, meanDifference }) => {
      const expected = Uint8Array.from(atob(rgba), (character) => character.charCodeAt(0));
      const canvas = document.getElementById("screen");
      const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let difference = 0;
      for (let row = 0; row < height; ++row) {
        const y = Math.floor(((row + 0.5) * canvas.height) / height);
        for (let column = 0; column < width; ++column) {
          const from = (y * canvas.width + Math.floor(((column + 0.5) * canvas.width) / width)) * 4;
          const at = (row * width + column) * 4;
          for (let channel = 0; channel < 3; ++channel) difference += Math.abs(shown[from + channel] - expected[at + channel]);
        }
      }
      return difference / (width * height * 3) < meanDifference;
    },
    { timeout: timeoutMs, polling: 250 },
    { width: shot.width, height: shot.height, rgba: Buffer.from(shot.rgba).toString("base64"), meanDifference },
  );
}
