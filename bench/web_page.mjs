// The web page's figures in headless Chromium: the file's size, the time from opening it to the
// intro's first frame, the golden session on the virtual clock against the native runner, and
// the CPU the browser uses while the intro plays and while the tab waits at the chooser, for
// this page beside the page as it was before, each process kind apart and the busiest threads.
// Run: node bench/web_page.mjs [--cpu-only] [--runs N] [--floor] [--viewport WIDTHxHEIGHT] (after make web;
// KOPFLOS_WEB_PAGE and KOPFLOS_NATIVE_BUILD as in the web tests; KOPFLOS_BEFORE_PAGE names the
// earlier page, else it is built once from commit 28632f7 into build-web-before/). --floor
// measures bench/web_floor.html beside them: the least a page that draws as the intro costs.
// The web tests' node modules, which make test installs, are installed first when missing; the
// screens at the chooser's end are kept in NATIVE_BUILD/bench/web_page/.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";

import { browserProcesses, cpuShares } from "./browser_cpu.mjs";
import { installWebTestModules } from "./web_test_modules.mjs";
import { nativeBuild, runNative, sourceDir, webPage } from "../tests/web/native.mjs";

installWebTestModules();
const { launchBrowser } = await import("../tests/web/browser.mjs");
const { runInPage } = await import("../tests/web/page_run.mjs");
// The screens at the chooser's end, kept for a look in the native build's folder.
const screensDir = path.join(nativeBuild, "bench", "web_page");

const { values: options } = parseArgs({
  options: {
    "cpu-only": { type: "boolean", default: false },
    runs: { type: "string", default: "3" },
    floor: { type: "boolean", default: false },
    viewport: { type: "string", default: "800x600" },
  },
});
// The page's size in CSS pixels, which sets how large it draws the picture.
const [viewportWidth, viewportHeight] = options.viewport.split("x").map(Number);
const address = "file://" + webPage;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const minimum = (values) => Math.min(...values);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Opening the file and clicking the start overlay at once: navigation start to the first frame.
async function firstFrameFigures() {
  const firstFrames = [];
  for (let run = 0; run < 5; ++run) {
    const browser = await launchBrowser();
    const page = await browser.newPage();
    await page.goto(address, { waitUntil: "domcontentloaded" });
    await page.click("#overlay");
    await page.waitForFunction(() => window.kopflos.firstFrameMs !== null, { timeout: 10000 });
    firstFrames.push(await page.evaluate(() => window.kopflos.firstFrameMs));
    await browser.close();
  }
  console.log(`open to the intro's first frame: min ${minimum(firstFrames).toFixed(0)} ms, median ${median(firstFrames).toFixed(0)} ms (5 runs)`);
}

// The golden session on the virtual clock, best of three, against the native runner's wall time.
async function goldenSessionFigures() {
  const script = fs.readFileSync(path.join(sourceDir, "tests", "golden", "two-games.script"), "utf8");
  const nativeTimes = [];
  for (let run = 0; run < 3; ++run) {
    const began = process.hrtime.bigint();
    runNative(script);
    nativeTimes.push(Number(process.hrtime.bigint() - began) / 1e6);
  }
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.goto(address);
  const pageTimes = [];
  for (let run = 0; run < 3; ++run) pageTimes.push((await runInPage(page, script)).milliseconds);
  await browser.close();
  const [web, native] = [minimum(pageTimes), minimum(nativeTimes)];
  console.log(`golden two-games session: page ${web.toFixed(0)} ms, native ${native.toFixed(0)} ms (${nativeBuild}), ratio ${(web / native).toFixed(2)}`);
}

// The page before the screen was drawn by changed rows, built once from its commit.
function beforePage() {
  if (process.env.KOPFLOS_BEFORE_PAGE) return process.env.KOPFLOS_BEFORE_PAGE;
  const commit = "28632f7";
  const dir = path.join(sourceDir, "build-web-before");
  const page = path.join(dir, "kopflos.html");
  if (fs.existsSync(page)) return page;
  const source = path.join(dir, "source");
  fs.mkdirSync(source, { recursive: true });
  execFileSync("sh", ["-c", `git -C "${sourceDir}" archive ${commit} | tar -x -C "${source}"`], { stdio: "inherit" });
  // nproc, which the script builds with, reads OMP_NUM_THREADS: three jobs, as on a shared machine.
  const env = { ...process.env, OMP_NUM_THREADS: "3" };
  execFileSync(path.join(source, "scripts", "build-web.sh"), [nativeBuild, dir], { stdio: "inherit", env });
  return page;
}

// One page's CPU shares in its own browser: the intro 2-10 s after the click, and the chooser
// 36-46 s after it (an "a" at 30 s and 33 s leaves the title once its song has played; the
// chooser's tests each fail on an "a").
async function pageCpu(pagePath, name, run) {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: viewportWidth, height: viewportHeight });
    await page.goto("file://" + pagePath);
    const root = browser.process().pid;
    await page.click("#overlay");
    const clickedMs = Date.now();
    const at = (seconds) => sleep(clickedMs + seconds * 1000 - Date.now());
    const measured = async (fromSeconds, toSeconds) => {
      await at(fromSeconds);
      const [earlier, beganMs] = [browserProcesses(root), Date.now()];
      await at(toSeconds);
      return cpuShares(earlier, browserProcesses(root), (Date.now() - beganMs) / 1000);
    };
    const intro = await measured(2, 10);
    await at(30);
    await page.keyboard.press("a");
    await at(33);
    await page.keyboard.press("a");
    const chooser = await measured(36, 46);
    fs.mkdirSync(screensDir, { recursive: true });
    await page.screenshot({ path: path.join(screensDir, `chooser-${name}-${run}.png`) });
    return { intro, chooser };
  } finally {
    await browser.close();
  }
}

// The figures of one reading: the whole tree and each kind of process.
const shareFigures = [
  ["whole browser", (shares) => shares.tree],
  ["renderer", (shares) => shares.kinds.renderer],
  ["GPU process", (shares) => shares.kinds["gpu-process"]],
  ["utility (audio, network)", (shares) => shares.kinds.utility],
  ["browser process", (shares) => shares.kinds.browser],
];

// The threads that used the most of a core in `readings`, their mean over them, busiest first.
function busiestThreads(readings, count) {
  const sums = {};
  for (const reading of readings) {
    for (const [name, percent] of Object.entries(reading.threads)) sums[name] = (sums[name] || 0) + percent;
  }
  return Object.entries(sums)
    .map(([name, sum]) => [name, sum / readings.length])
    .sort((a, b) => b[1] - a[1])
    .slice(0, count);
}

// Every page of `pages` (name -> file) in its own browser at the same time, `runCount` times.
async function cpuFigures(pages, runCount) {
  const names = Object.keys(pages);
  const results = Object.fromEntries(names.map((name) => [name, []]));
  for (let run = 1; run <= runCount; ++run) {
    const measured = await Promise.all(names.map((name) => pageCpu(pages[name], name, run)));
    const line = (result) =>
      `intro ${result.intro.tree.toFixed(1)} % (renderer ${result.intro.kinds.renderer.toFixed(1)}, GPU ${result.intro.kinds["gpu-process"].toFixed(1)}), chooser ${result.chooser.tree.toFixed(1)} %`;
    names.forEach((name, i) => results[name].push(measured[i]));
    console.log(`run ${run}: ` + names.map((name, i) => `${name} ${line(measured[i])}`).join("; "));
  }
  const spread = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `${sorted[0].toFixed(1)}/${median(sorted).toFixed(1)}/${sorted[sorted.length - 1].toFixed(1)}`;
  };
  console.log(`% of one core at ${options.viewport}, min/median/max of ${runCount} runs (` + names.map((name) => `${name}: ${pages[name]}`).join("; ") + "):");
  for (const part of ["intro", "chooser"]) {
    for (const [label, figure] of shareFigures) {
      const values = names.map((name) => results[name].map((result) => figure(result[part])));
      const ratio =
        names.length > 1 && median(values[0]) > 0 ? `, ${names[1]}/${names[0]} ${(median(values[1]) / median(values[0])).toFixed(2)} (medians)` : "";
      console.log(`  ${part}, ${label}: ` + names.map((name, i) => `${name} ${spread(values[i])}`).join(", ") + ratio);
    }
  }
  for (const name of names) {
    const threads = busiestThreads(results[name].map((result) => result.intro), 10);
    console.log(`  intro's busiest threads, ${name} (mean %): ` + threads.map(([thread, percent]) => `${thread} ${percent.toFixed(1)}`).join(", "));
  }
  console.log(`screens at the chooser's end: ${screensDir}/chooser-{${names.join(",")}}-N.png`);
}

console.log(`kopflos.html: ${(fs.statSync(webPage).size / 1e6).toFixed(2)} MB`);
if (!options["cpu-only"]) {
  await firstFrameFigures();
  await goldenSessionFigures();
}
const pages = { before: beforePage(), after: webPage };
// A floor beside them: a page with nothing but a canvas a trivial program changes as the intro does.
if (options.floor) pages.floor = path.join(sourceDir, "bench", "web_floor.html");
await cpuFigures(pages, Number(options.runs));
