// A private PulseAudio with one null sink, so that a headless browser has a sound device to play to.
// It lives in a fresh folder of its own and answers only on its own socket there: a sound server
// the user already runs is neither asked nor changed, and nothing is written in the user's home.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// The name of the null sink; its monitor source, `${sinkName}.monitor`, records what it plays.
export const sinkName = "kopflos";

const startTimeoutMs = 10000;

// The environment a PulseAudio program needs to find this server and no other.
function clientEnvironment(dir) {
  const config = path.join(dir, "client.conf");
  if (!fs.existsSync(config)) fs.writeFileSync(config, "autospawn = no\n");
  return { PULSE_SERVER: `unix:${path.join(dir, "native")}`, PULSE_CLIENTCONFIG: config, PULSE_COOKIE: path.join(dir, "cookie") };
}

// Whether PulseAudio is installed: without it Chromium plays to a silent output of its own.
export function havePulseAudio() {
  return (process.env.PATH || "").split(":").some((dir) => dir && fs.existsSync(path.join(dir, "pulseaudio")));
}

// Starts the server; gives {env, dir, stop}: `env` is the environment (beside process.env) of
// the programs that should play to it, `stop()` ends it and removes its folder.
export async function startSoundDevice() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kopflos-pulse-"));
  const socket = path.join(dir, "native");
  const env = {
    ...process.env,
    // Its state, cookie and runtime files in its own folder, and no session bus to announce
    // itself on.
    HOME: dir,
    XDG_CONFIG_HOME: path.join(dir, "config"),
    XDG_RUNTIME_DIR: dir,
    PULSE_RUNTIME_PATH: dir,
    PULSE_STATE_PATH: dir,
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(dir, "no-bus")}`,
    ...clientEnvironment(dir),
  };
  delete env.DISPLAY;
  const serverArgs = ["-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--log-target=stderr",
    "--log-level=error", `--load=module-null-sink sink_name=${sinkName}`,
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`];
  // The shell ends the server and removes its folder when its input closes, which it does when
  // this process ends in any way, even killed: nothing is left behind.
  const keeper = spawn("sh", ["-c", 'dir=$1; shift; pulseaudio "$@" & server=$!; read _; kill $server; wait $server; rm -rf "$dir"',
    "sh", dir, ...serverArgs], { env, stdio: ["pipe", "ignore", "pipe"] });
  let log = "";
  keeper.stderr.on("data", (chunk) => (log += chunk));
  keeper.stdin.on("error", () => {}); // a keeper already gone has nothing more to be told
  const exited = new Promise((resolve) => keeper.once("exit", resolve));
  const stop = () => {
    keeper.stdin.end();
    return exited;
  };

  const until = Date.now() + startTimeoutMs;
  while (!fs.existsSync(socket)) {
    if (keeper.exitCode !== null || Date.now() > until) {
      await stop();
      throw new Error(`the private PulseAudio did not start (is pulseaudio installed? scripts/install-deps.sh --web): ${log.trim()}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return { env: clientEnvironment(dir), dir, stop };
}

// Starts recording what the device's sink plays, as 16-bit stereo at 44.1 kHz; gives
// {stop}, and `stop()` resolves to the recording's mean square (0 for silence, 1 for full scale).
export function recordSink(device) {
  const recorder = spawn("parec", [`--device=${sinkName}.monitor`, "--raw", "--format=s16le", "--rate=44100",
    "--channels=2", "--latency-msec=20"], { env: { ...process.env, ...device.env }, stdio: ["ignore", "pipe", "pipe"] });
  const chunks = [];
  let log = "";
  recorder.stdout.on("data", (chunk) => chunks.push(chunk));
  recorder.stderr.on("data", (chunk) => (log += chunk));
  const recorded = new Promise((resolve, reject) => {
    recorder.once("error", reject);
    recorder.once("close", () => {
      const bytes = Buffer.concat(chunks);
      const count = Math.floor(bytes.length / 2);
      // A sink that nothing played to gives no samples: silence.
      if (count === 0 && log.trim()) return reject(new Error(`parec: ${log.trim()}`));
      let sum = 0;
      for (let i = 0; i < count; ++i) sum += (bytes.readInt16LE(i * 2) / 32768) ** 2;
      resolve(count === 0 ? 0 : sum / count);
    });
  });
  return {
    stop: () => {
      recorder.kill();
      return recorded;
    },
  };
}
