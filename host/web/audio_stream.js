// The page's sound: the card's 8-bit blocks played through Web Audio as one continuous stream.
"use strict";

// Plays chunks of samples of any rate one after another, converted to the output's rate
// without a seam between blocks. It runs a little behind the program, so the next block is
// there before the last one runs out; where it finds nothing it holds the last level a moment
// and then lets it down gently, and a new sound is ramped to from there. It runs on the audio
// thread inside a worklet where the browser has one, else on the page's own thread.
class KopflosStreamCore {
  constructor(rateHz) {
    this.rateHz = rateHz;
    // How far the stream runs behind the program, and how it follows the page's clock.
    this.leadFrames = Math.round(0.05 * rateHz);
    this.holdFrames = Math.round(0.02 * rateHz);
    this.fadeFrames = Math.round(0.05 * rateHz);
    this.rampFrames = Math.round(0.005 * rateHz);
    this.chunks = []; // {left, right, rateHz, sound}: samples -1..1 not yet played
    this.chunkAt = 0; // the next frame of chunks[0]
    this.from = [0, 0]; // the frame the output comes from, and the one it goes to
    this.to = [0, 0];
    this.toSound = -1;
    this.phase = 1; // where between the two frames the next output lies (1: at `to`)
    this.step = 1; // input frames per output frame
    this.stretch = 0;
    this.dry = true; // nothing to play: holding or fading the last level
    this.dryFor = 0; // output frames since the stream ran dry
    this.dryLevel = [0, 0];
    this.waitFrames = 0; // output frames still to wait before a new sound starts
    this.rampLeft = 0;
    // A stream silent this long may have its context suspended, so a quiet page costs nothing.
    this.quietAfterFrames = this.holdFrames + this.fadeFrames + Math.round(0.2 * rateHz);
    this.played = new Map(); // sound number -> [frames played, sum of squares] since last taken
  }

  // Adds one chunk of `left` and `right` samples at `rateHz`, of tapped sound `sound` (or -1).
  queue(left, right, rateHz, sound) {
    if (!this.dry) this.steer();
    this.chunks.push({ left, right, rateHz, sound });
    if (this.dry && this.waitFrames === 0) {
      // A new sound waits its lead, so the blocks after it come in time.
      this.waitFrames = this.leadFrames;
    }
  }

  // Follows the page's clock: the stream is played up to 1 % faster or slower so that what is
  // waiting stays near the lead.
  steer() {
    let waitingSeconds = 0;
    for (let i = 0; i < this.chunks.length; ++i) {
      const chunk = this.chunks[i];
      waitingSeconds += (chunk.left.length - (i === 0 ? this.chunkAt : 0)) / chunk.rateHz;
    }
    const strayed = waitingSeconds - this.leadFrames / this.rateHz;
    this.stretch = Math.max(-0.01, Math.min(0.01, strayed * 0.5));
  }

  // The next input frame into `to`; false when none is waiting.
  advance() {
    while (this.chunks.length > 0 && this.chunkAt >= this.chunks[0].left.length) {
      this.chunks.shift();
      this.chunkAt = 0;
    }
    if (this.chunks.length === 0) return false;
    const chunk = this.chunks[0];
    this.from[0] = this.to[0];
    this.from[1] = this.to[1];
    this.to[0] = chunk.left[this.chunkAt];
    this.to[1] = chunk.right[this.chunkAt];
    this.toSound = chunk.sound;
    this.step = (chunk.rateHz / this.rateHz) * (1 + this.stretch);
    ++this.chunkAt;
    return true;
  }

  // The level while the stream is dry: the last one held, then fading to zero.
  dryOutput(side) {
    const fading = this.dryFor - this.holdFrames;
    if (fading <= 0) return this.dryLevel[side];
    return this.dryLevel[side] * Math.max(0, 1 - fading / this.fadeFrames);
  }

  // Writes the next output frames into `left` and `right`; true when the stream has been quiet
  // long enough for its context to be suspended.
  fill(left, right) {
    for (let i = 0; i < left.length; ++i) {
      if (this.dry && this.chunks.length > 0 && this.waitFrames > 0) --this.waitFrames;
      if (this.dry && this.chunks.length > 0 && this.waitFrames === 0) {
        // A new sound starts from the level the device is playing.
        const held = [this.dryOutput(0), this.dryOutput(1)];
        this.dry = false;
        this.to = held.slice();
        this.phase = 1;
        this.rampFrom = held;
        this.rampLeft = this.rampFrames;
      }
      if (!this.dry) {
        while (this.phase >= 1) {
          if (!this.advance()) {
            this.dry = true;
            this.dryFor = 0;
            this.dryLevel = [this.to[0], this.to[1]];
            break;
          }
          this.phase -= 1;
        }
      }
      let l;
      let r;
      if (this.dry) {
        l = this.dryOutput(0);
        r = this.dryOutput(1);
        ++this.dryFor;
      } else {
        l = this.from[0] + (this.to[0] - this.from[0]) * this.phase;
        r = this.from[1] + (this.to[1] - this.from[1]) * this.phase;
        this.phase += this.step;
        if (this.rampLeft > 0) {
          const share = this.rampLeft / this.rampFrames;
          l = l * (1 - share) + this.rampFrom[0] * share;
          r = r * (1 - share) + this.rampFrom[1] * share;
          --this.rampLeft;
        }
        if (this.toSound >= 0) {
          const played = this.played.get(this.toSound) || [0, 0];
          played[0] += this.step;
          played[1] += l * l + r * r;
          this.played.set(this.toSound, played);
        }
      }
      left[i] = l;
      right[i] = r;
    }
    return this.dry && this.chunks.length === 0 && this.dryFor >= this.quietAfterFrames;
  }

  // What was played of each tapped sound since the last call, as [sound, frames, sum of squares].
  takePlayed() {
    const played = [...this.played].map(([sound, [frames, sumSquares]]) => [sound, frames, sumSquares]);
    this.played.clear();
    return played;
  }
}

// The worklet side: the stream on the audio thread, fed chunks by messages. It reports what it
// played of tapped sounds now and then, and when it has gone quiet after all it was sent.
function kopflosStreamProcessorSource() {
  class KopflosStreamProcessor extends AudioWorkletProcessor {
    constructor() {
      super();
      // eslint-disable-next-line no-undef
      this.core = new KopflosStreamCore(sampleRate);
      this.received = 0;
      this.quietSaid = false;
      this.quanta = 0;
      this.port.onmessage = (event) => {
        const { left, right, rateHz, sound } = event.data;
        this.core.queue(left, right, rateHz, sound);
        ++this.received;
        this.quietSaid = false;
      };
    }

    process(inputs, outputs) {
      const output = outputs[0];
      const quiet = this.core.fill(output[0], output[1] || new Float32Array(output[0].length));
      // About every 20 ms is soon enough for the page and spares it a message per quantum.
      if (++this.quanta % 8 === 0 || quiet) {
        const played = this.core.takePlayed();
        if (played.length > 0) this.port.postMessage({ played });
      }
      if (quiet && !this.quietSaid) {
        this.quietSaid = true;
        this.port.postMessage({ quietAfter: this.received });
      }
      return true;
    }
  }
  registerProcessor("kopflos-stream", KopflosStreamProcessor);
}

// The card's stream on one audio context: through an AudioWorklet where the page can load one
// (from a Blob, as the page is one file), else through a ScriptProcessorNode.
class KopflosAudioStream {
  constructor(AudioContextClass) {
    this.context = new AudioContextClass({ latencyHint: "interactive" });
    this.rateHz = this.context.sampleRate;
    this.kind = "starting"; // then "worklet" or "script processor"
    this.tap = null; // when set, what the stream was given and what it played
    this.openSound = -1;
    this.suspended = false;
    this.sent = 0; // chunks handed to the worklet
    this.waiting = []; // chunks queued before the stream's node was ready
    // The page's volume and mute act here, after the stream: what it is given and plays stays.
    this.output = this.context.createGain();
    this.output.connect(this.context.destination);
    this.volume = 1;
    this.muted = false;
    this.fastForward = false; // while on, nothing is played and the output is silent
    this.gain = 1; // the output's gain, once eased to
    this.ready = this.connectWorklet().catch((error) => {
      this.workletError = String(error);
      this.connectScriptProcessor();
    });
  }

  // Loads the worklet from a Blob of its own source and plays through it.
  async connectWorklet() {
    if (!this.context.audioWorklet || typeof AudioWorkletNode === "undefined") throw new Error("no AudioWorklet");
    const source = `${KopflosStreamCore.toString()}\n(${kopflosStreamProcessorSource.toString()})();\n`;
    // A page opened from disk has no origin: Chromium refuses it a Blob's module, not a data URL.
    await this.context.audioWorklet.addModule("data:text/javascript," + encodeURIComponent(source));
    const node = new AudioWorkletNode(this.context, "kopflos-stream", {
      numberOfInputs: 0,
      numberOfOutputs: 1,
      outputChannelCount: [2],
    });
    node.port.onmessage = (event) => this.heard(event.data);
    node.connect(this.output);
    this.port = node.port;
    this.node = node;
    this.kind = "worklet";
    this.flushWaiting();
  }

  // The older node, on the page's thread, where no worklet loads.
  connectScriptProcessor() {
    this.core = new KopflosStreamCore(this.rateHz);
    this.node = this.context.createScriptProcessor(1024, 0, 2);
    this.node.onaudioprocess = (event) => {
      const buffer = event.outputBuffer;
      const quiet = this.core.fill(buffer.getChannelData(0), buffer.getChannelData(1));
      this.addPlayed(this.core.takePlayed());
      if (quiet) this.quiet();
    };
    this.node.connect(this.output);
    this.kind = "script processor";
    this.flushWaiting();
  }

  flushWaiting() {
    const waiting = this.waiting;
    this.waiting = [];
    for (const chunk of waiting) this.send(chunk);
  }

  // A message from the worklet: what it played, or that it went quiet.
  heard(message) {
    if (message.played) this.addPlayed(message.played);
    // A chunk sent since the worklet went quiet is still to play.
    if (message.quietAfter !== undefined && message.quietAfter === this.sent) this.quiet();
  }

  addPlayed(played) {
    if (!this.tap) return;
    for (const [soundNumber, frames, sumSquares] of played) {
      const sound = this.tap.sounds[soundNumber];
      if (!sound) continue;
      sound.playedFrames += frames;
      sound.sumSquares += sumSquares;
    }
  }

  // A context that has faded to silence is suspended, so a quiet page costs no audio work.
  quiet() {
    if (this.suspended) return;
    this.suspended = true;
    this.context.suspend();
  }

  // Browsers start a context only after a click or key; call this from one.
  resume() {
    return this.context.resume();
  }

  // Sets the output's volume (0..1) and whether it is muted.
  setVolume(volume, muted) {
    this.volume = volume;
    this.muted = muted;
    this.setGain();
  }

  // Fast forward plays nothing: the sound of several seconds in one would only pile up.
  setFastForward(on) {
    this.fastForward = on;
    this.setGain();
  }

  setGain() {
    this.gain = this.muted || this.fastForward ? 0 : this.volume;
    // Eased over a few milliseconds, so the change does not click.
    this.output.gain.setTargetAtTime(this.gain, this.context.currentTime, 0.01);
  }

  // Records from now on what the stream is given (one sound from speaker on to off) and plays.
  startTap() {
    this.tap = { sounds: [] };
    return this.tap;
  }

  speaker(on) {
    if (!this.tap) return;
    if (on) {
      this.tap.sounds.push({ rateHz: 0, channelCount: 0, bytes: [], playedFrames: 0, sumSquares: 0 });
      this.openSound = this.tap.sounds.length - 1;
    } else {
      this.openSound = -1;
    }
  }

  // Adds `bytes` (left/right interleaved when `channelCount` is 2) played at `rateHz`.
  queue(bytes, rateHz, channelCount) {
    const frames = channelCount === 2 ? bytes.length >> 1 : bytes.length;
    if (frames === 0) return;
    const left = new Float32Array(frames);
    const right = new Float32Array(frames);
    for (let i = 0; i < frames; ++i) {
      left[i] = (bytes[i * channelCount] - 128) / 128;
      right[i] = (bytes[i * channelCount + channelCount - 1] - 128) / 128;
    }
    if (this.tap && this.openSound >= 0) {
      const sound = this.tap.sounds[this.openSound];
      if (!sound.rateHz) Object.assign(sound, { rateHz, channelCount });
      for (const byte of bytes) sound.bytes.push(byte);
    }
    if (this.fastForward) return;
    if (this.suspended) {
      this.suspended = false;
      this.context.resume();
    }
    this.send({ left, right, rateHz, sound: this.openSound });
  }

  send(chunk) {
    if (this.port) {
      ++this.sent;
      this.port.postMessage(chunk, [chunk.left.buffer, chunk.right.buffer]);
    } else if (this.core) {
      this.core.queue(chunk.left, chunk.right, chunk.rateHz, chunk.sound);
    } else {
      this.waiting.push(chunk);
    }
  }
}
