// The web tests' node modules (puppeteer-core), through which the page's benchmarks drive the
// browser: make test installs them; a benchmark run before it installs them from the lockfile.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const webTests = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "tests", "web");

// Runs npm ci in tests/web when its modules are not there; npm's own output goes to stderr.
export function installWebTestModules() {
  if (fs.existsSync(path.join(webTests, "node_modules", "puppeteer-core"))) return;
  console.error("kopflos: installing the web tests' node modules in tests/web (npm ci)");
  execFileSync("npm", ["ci", "--no-audit", "--no-fund"], { cwd: webTests, stdio: ["ignore", 2, 2] });
}
