// Opens the web page in the tests' browser and runs scripts in it through window.kopflos.run().
import { launchBrowser } from "./browser.mjs";
import { webPage } from "./native.mjs";

export const pageAddress = "file://" + webPage;

// A browser with the page open (in `viewport` if given, before it loads); console errors are
// kept in `consoleErrors`.
export async function openPage(query = "", beforeLoad = null, viewport = null) {
  const browser = await launchBrowser();
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const consoleErrors = [];
  page.on("console", (message) => message.type() === "error" && consoleErrors.push(message.text()));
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

// Whether the canvas shows `shot` ({width, height, rgba}), pixel for pixel.
export async function showsScreen(page, shot) {
  // As base64: over WebDriver BiDi an array of the pixels takes seconds to come across.
  const rgbaBase64 = Buffer.from(Uint8Array.from(shot.rgba)).toString("base64");
  return page.evaluate(({ width, height, rgbaBase64 }) => {
    const canvas = document.getElementById("screen");
    if (canvas.width !== width || canvas.height !== height) return false;
    const rgba = atob(rgbaBase64);
    return canvas.getContext("2d").getImageData(0, 0, width, height).data.every((value, i) => value === rgba.charCodeAt(i));
  }, { width: shot.width, height: shot.height, rgbaBase64 });
}
