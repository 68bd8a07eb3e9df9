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
