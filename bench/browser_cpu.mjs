// The CPU a browser uses, from /proc: the whole tree under its first process, each kind of
// process apart (told by the --type= their command lines carry), and each kind's threads by name.
import { execFileSync } from "node:child_process";
import fs from "node:fs";

const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"]).toString().trim());

// The kinds of process the figures name; any other kind counts under "other".
export const processKinds = ["renderer", "gpu-process", "utility", "browser"];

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

// The name and the CPU seconds in one /proc stat line, and the parent it names.
function parseStat(stat) {
  const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return { name, parent: Number(fields[1]), cpuSeconds: (Number(fields[11]) + Number(fields[12])) / ticksPerSecond };
}

// Each thread of `pid` by its id: its name and the CPU seconds it has used.
function processThreads(pid) {
  const threads = new Map();
  try {
    for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
      try {
        const { name, cpuSeconds } = parseStat(fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8"));
        threads.set(Number(tid), { name, cpuSeconds });
      } catch {
        // the thread ended meanwhile
      }
    }
  } catch {
    // the process ended meanwhile
  }
  return threads;
}

// Every process under `rootPid` (itself too) with its kind, the CPU seconds it has used and
// its threads.
export function browserProcesses(rootPid) {
  const children = new Map();
  const cpuSeconds = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = parseStat(fs.readFileSync(`/proc/${entry}/stat`, "utf8"));
      cpuSeconds.set(Number(entry), stat.cpuSeconds);
      if (!children.has(stat.parent)) children.set(stat.parent, []);
      children.get(stat.parent).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const processes = new Map();
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    if (!cpuSeconds.has(pid)) continue;
    processes.set(pid, { kind: processKind(pid), cpuSeconds: cpuSeconds.get(pid), threads: processThreads(pid) });
    pending.push(...(children.get(pid) || []));
  }
  return processes;
}

// The share of a core used between two readings of browserProcesses(), over `seconds`: `tree`
// the whole tree, `kinds` each of processKinds and "other", and `threads` by "kind/thread name"
// (threads of one name summed). A process or thread started in between counts in full.
export function cpuShares(earlier, later, seconds) {
  const shares = { tree: 0, kinds: Object.fromEntries([...processKinds, "other"].map((kind) => [kind, 0])), threads: {} };
  for (const [pid, process] of later) {
    const before = earlier.get(pid);
    const percent = (100 * (process.cpuSeconds - (before?.cpuSeconds || 0))) / seconds;
    shares.tree += percent;
    const kind = processKinds.includes(process.kind) ? process.kind : "other";
    shares.kinds[kind] += percent;
    for (const [tid, thread] of process.threads) {
      const used = thread.cpuSeconds - (before?.threads.get(tid)?.cpuSeconds || 0);
      const key = `${kind}/${thread.name}`;
      shares.threads[key] = (shares.threads[key] || 0) + (100 * used) / seconds;
    }
  }
  return shares;
}
