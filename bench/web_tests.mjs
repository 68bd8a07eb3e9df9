// The web tests' times: each test file in each browser and the whole suite's wall time, run as
// CTest runs them (a few at once, the real-time session alone afterwards).
//   node bench/web_tests.mjs [--tests DIR] [--page HTML] [--native BUILD] [--browsers LIST]
//                            [--jobs N] [--skip NAME.BROWSER,...]
// Pin it to two cores as CI may have them: taskset -c 0,1 node bench/web_tests.mjs
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const options = {
  tests: path.join(here, "..", "tests", "web"),
  page: path.join(here, "..", "build", "web", "kopflos.html"),
  native: path.join(here, "..", "build"),
  browsers: "chromium,firefox",
  jobs: "2",
  // Firefox over WebDriver BiDi emulates no touch screen: CTest leaves the phone's session out.
  skip: "touch.firefox",
};
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, "");
  if (!(name in options) || process.argv[i + 1] === undefined) throw new Error(`unknown or empty option ${process.argv[i]}`);
  options[name] = process.argv[i + 1];
}
// Run alone, as CTest's RUN_SERIAL has it.
const serial = new Set(["session"]);

const skipped = new Set(options.skip.split(",").filter(Boolean));
const runs = [];
for (const file of fs.readdirSync(options.tests).filter((name) => name.endsWith(".test.mjs")).sort()) {
  const name = file.replace(/\.test\.mjs$/, "");
  for (const browser of options.browsers.split(",")) {
    if (!skipped.has(`${name}.${browser}`)) runs.push({ name, browser, file: path.join(options.tests, file) });
  }
}

// Runs one test file; resolves to its seconds and whether it passed.
function runOne(run) {
  const began = Date.now();
  const env = { ...process.env, KOPFLOS_BROWSER: run.browser, KOPFLOS_WEB_PAGE: path.resolve(options.page),
    KOPFLOS_NATIVE_BUILD: path.resolve(options.native) };
  return new Promise((resolve) => {
    const child = spawn(process.execPath, ["--test", run.file], { env, stdio: "ignore" });
    child.once("exit", (status) => {
      const seconds = (Date.now() - began) / 1000;
      console.log(`web.${run.name}.${run.browser}`.padEnd(28), `${seconds.toFixed(1).padStart(6)} s`, status === 0 ? "passed" : "FAILED");
      resolve(status === 0);
    });
  });
}

async function runAll(list, jobs) {
  const queue = [...list];
  let failed = 0;
  const worker = async () => {
    while (queue.length) if (!(await runOne(queue.shift()))) ++failed;
  };
  await Promise.all(Array.from({ length: jobs }, worker));
  return failed;
}

const began = Date.now();
let failed = await runAll(runs.filter((run) => !serial.has(run.name)), Number(options.jobs));
failed += await runAll(runs.filter((run) => serial.has(run.name)), 1);
console.log(`the whole web suite: ${((Date.now() - began) / 1000).toFixed(1)} s with ${options.jobs} at once, ${failed} failed`);
process.exitCode = failed ? 1 : 0;
