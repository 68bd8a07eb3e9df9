// The CPU a browser uses, from /proc: the whole tree under its first process, and its renderer
// and GPU processes apart, told by the --type= their command lines carry.
import { execFileSync } from "node:child_process";
import fs from "node:fs";

const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim());

// The kind of a Chromium process: "renderer", "gpu-process", "utility", ... or "browser".
function processKind(pid) {
  try {
    // Chromium rewrites its command line as one string, its arguments parted by spaces.
    const type = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/(?:^|[\0 ])--type=([^\0 ]+)/);
    return type ? type[1] : "browser";
  } catch {
    return "gone";
  }
}

// Every process under `rootPid` (itself too) with its kind and the CPU seconds it has used.
export function browserProcesses(rootPid) {
  const children = new Map();
  const cpuSeconds = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      cpuSeconds.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const processes = new Map();
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    if (!cpuSeconds.has(pid)) continue;
    processes.set(pid, { kind: processKind(pid), cpuSeconds: cpuSeconds.get(pid) });
    pending.push(...(children.get(pid) || []));
  }
  return processes;
}

// The share of a core used between two readings of browserProcesses(), over `seconds`: the
// whole tree, the renderers and the GPU process. A process started in between counts in full.
export function cpuShares(earlier, later, seconds) {
  const shares = { tree: 0, renderer: 0, gpu: 0 };
  for (const [pid, process] of later) {
    const used = process.cpuSeconds - (earlier.get(pid)?.cpuSeconds || 0);
    const percent = (100 * used) / seconds;
    shares.tree += percent;
    if (process.kind === "renderer") shares.renderer += percent;
    if (process.kind === "gpu-process") shares.gpu += percent;
  }
  return shares;
}
