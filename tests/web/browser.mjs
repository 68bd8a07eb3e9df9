// Starts Debian's Chromium (or the one KOPFLOS_CHROMIUM names) headless for the web tests.
import fs from "node:fs";
import puppeteer from "puppeteer-core";

// The browser to drive: a setting, else the first Chromium on the PATH.
export function chromiumPath() {
  if (process.env.KOPFLOS_CHROMIUM) return process.env.KOPFLOS_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = `${dir}/${name}`;
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on the PATH; set KOPFLOS_CHROMIUM");
}

export async function launchBrowser(extraArgs = []) {
  const args = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    // The page speaks the browser's language; the tests expect its English unless they set another.
    "--lang=en-US",
    ...extraArgs,
  ];
  // Chromium will not start as root without this, which turns its protection off; users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}
