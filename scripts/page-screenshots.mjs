// Pictures of the web page from a real run, on a desktop (1280x960) and a phone (390x844, touch),
// into docs/: node scripts/page-screenshots.mjs [WEB_PAGE]. Uses the web tests' tools.
import path from "node:path";

import { launchBrowser } from "../tests/web/browser.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
// Beside the window's pictures, not among the game's screenshots the package's metainfo lists.
const docs = path.resolve(here, "../docs/pictures");
const webPage = path.resolve(process.argv[2] || path.join(here, "../build-web/kopflos.html"));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens the page as a German browser would, the game being German, in `viewport`.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, "language", { get: () => "de-DE" }));
  await page.setViewport(viewport);
  await page.goto("file://" + webPage);
  return page;
}

const transcriptHas = (page, text) => page.evaluate((wanted) => window.kopflos.transcript().includes(wanted), text);

// Plays to the street with fast forward through the intro: a key at the title, 1 at the chooser.
async function playToStreet(page, press) {
  await page.click("#fast");
  for (let count = 0; count < 120 && !(await transcriptHas(page, "Score:")); ++count) {
    await press("1");
    await sleep(250);
  }
  await page.click("#fast");
  if (!(await transcriptHas(page, "Score:"))) throw new Error("the street did not come");
  for (const key of ["ArrowRight", "ArrowDown", "ArrowRight"]) {
    await press(key);
    await sleep(300);
  }
  // The notice of fast forward's end has gone by now.
  await sleep(2000);
}

const browser = await launchBrowser();
try {
  const desktop = await openPage(browser, { width: 1280, height: 960 });
  await desktop.click("#overlay");
  await playToStreet(desktop, (key) => desktop.keyboard.press(key));
  await desktop.mouse.move(640, 900); // off the buttons, which would show it
  await desktop.screenshot({ path: path.join(docs, "page-desktop.png") });

  const phone = await openPage(browser, { width: 390, height: 844, hasTouch: true, isMobile: true });
  const tapOn = async (selector) => {
    const box = await phone.$eval(selector, (element) => {
      const rect = element.getBoundingClientRect();
      return [(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2];
    });
    await phone.touchscreen.tap(...box);
  };
  await tapOn("#overlay");
  const codes = { 1: "Digit1" };
  await playToStreet(phone, (key) =>
    codes[key] ? tapOn(`#keys [data-code="${codes[key]}"]`) : phone.keyboard.press(key),
  );
  await phone.screenshot({ path: path.join(docs, "page-phone.png") });
  console.log(`kopflos: page-desktop.png and page-phone.png in ${docs}`);
} finally {
  await browser.close();
}
