// The web page's figures in headless Chromium: the file's size, the time from opening it to the
// intro's first frame, the CPU a tab waiting at the chooser uses, and the golden session on the
// virtual clock against the native runner.
// Run: node bench/web_page.mjs (after make web; KOPFLOS_WEB_PAGE and KOPFLOS_NATIVE_BUILD as in
// the web tests).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { launchBrowser } from "../tests/web/browser.mjs";
import { nativeBuild, runNative, sourceDir, webPage } from "../tests/web/native.mjs";
import { runInPage } from "../tests/web/page_run.mjs";

const address = "file://" + webPage;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds used so far by the browser and every process under it.
function treeCpuSeconds(rootPid) {
  const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim());
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  let total = 0;
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    total += cpu.get(pid) || 0;
    pending.push(...(children.get(pid) || []));
  }
  return total;
}

const minimum = (values) => Math.min(...values);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

console.log(`kopflos.html: ${(fs.statSync(webPage).size / 1e6).toFixed(2)} MB`);

// Opening the file and clicking the start overlay at once: navigation start to the first frame.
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

// The golden session on the virtual clock, best of three, against the native runner's wall time.
const script = fs.readFileSync(path.join(sourceDir, "tests", "golden", "two-games.script"), "utf8");
const nativeTimes = [];
for (let run = 0; run < 3; ++run) {
  const began = process.hrtime.bigint();
  runNative(script);
  nativeTimes.push(Number(process.hrtime.bigint() - began) / 1e6);
}
{
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.goto(address);
  const pageTimes = [];
  for (let run = 0; run < 3; ++run) pageTimes.push((await runInPage(page, script)).milliseconds);
  await browser.close();
  const [web, native] = [minimum(pageTimes), minimum(nativeTimes)];
  console.log(`golden two-games session: page ${web.toFixed(0)} ms, native ${native.toFixed(0)} ms (${nativeBuild}), ratio ${(web / native).toFixed(2)}`);
}

// A tab waiting at the chooser: the browser's processes' CPU over 10 s.
{
  const browser = await launchBrowser();
  const page = await browser.newPage();
  await page.goto(address);
  await page.click("#overlay");
  // The intro and the title song play first; a key then opens the chooser.
  await sleep(44000);
  await page.keyboard.press("a");
  await sleep(3000);
  const root = browser.process().pid;
  const before = treeCpuSeconds(root);
  const began = Date.now();
  await sleep(10000);
  const used = treeCpuSeconds(root) - before;
  const seconds = (Date.now() - began) / 1000;
  await page.screenshot({ path: "/tmp/kopflos-bench-chooser.png" });
  await browser.close();
  console.log(`waiting at the chooser: ${((100 * used) / seconds).toFixed(1)} % of a core over ${seconds.toFixed(1)} s (screen in /tmp/kopflos-bench-chooser.png)`);
}
