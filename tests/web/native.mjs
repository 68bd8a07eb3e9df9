// The native runner's outputs for a script, to compare the page's with.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
export const sourceDir = path.resolve(here, "../..");
export const nativeBuild = process.env.KOPFLOS_NATIVE_BUILD || path.join(sourceDir, "build");
export const webPage = process.env.KOPFLOS_WEB_PAGE || path.join(sourceDir, "build-web", "kopflos.html");
// The game's data files, from their list; its comment lines left out.
const dataFiles = fs
  .readFileSync(path.join(sourceDir, "tools", "make-assets", "data-files.txt"), "utf8")
  .split("\n")
  .filter((line) => line !== "" && !line.startsWith("#"));

// Runs `kopflos --headless` on `scriptText` with `extraArgs`; gives {status, transcript, shots,
// captures, stderr} as the page's run() does.
export function runNative(scriptText, extraArgs = []) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "kopflos-native-"));
  try {
    const data = path.join(work, "data");
    fs.mkdirSync(data);
    for (const file of dataFiles) fs.copyFileSync(path.join(nativeBuild, file), path.join(data, file));
    fs.writeFileSync(path.join(work, "script.txt"), scriptText);
    // Named as the page names them, so that the messages read the same.
    const args = ["--headless", "--script", "script.txt", "--data", data, "--shots", "shots",
      "--transcript", "transcript.txt", "--audio", "audio", ...extraArgs];
    const env = { ...process.env };
    delete env.BLASTER; // the machine's own card setting, as in the page
    let status = 0;
    let stderr = "";
    try {
      execFileSync(path.join(nativeBuild, "kopflos"), args, { cwd: work, env, stdio: ["ignore", "ignore", "pipe"] });
    } catch (error) {
      if (typeof error.status !== "number") throw error;
      status = error.status;
      stderr = error.stderr.toString();
    }
    const read = (dir) => (fs.existsSync(dir) ? fs.readdirSync(dir).sort() : []);
    const shots = Object.create(null);
    for (const name of read(path.join(work, "shots"))) {
      shots[name.replace(/\.png$/, "")] = fs.readFileSync(path.join(work, "shots", name));
    }
    const captures = read(path.join(work, "audio")).map((name) => fs.readFileSync(path.join(work, "audio", name)));
    const transcriptFile = path.join(work, "transcript.txt");
    const transcript = fs.existsSync(transcriptFile) ? fs.readFileSync(transcriptFile, "utf8") : "";
    return { status, transcript, shots, captures, stderr: stderr.trimEnd() };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}
