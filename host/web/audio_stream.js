// The page's sound: the card's 8-bit blocks played through Web Audio as one continuous stream.
"use strict";

// Plays chunks of unsigned 8-bit samples of any rate one after another, converted to the
// context's rate without a seam between blocks. It runs a little behind the program, so the
// next block is there before the last one runs out; where it finds nothing it holds the last
// level a moment and then lets it down gently, and a new sound is ramped to from there.
class KopflosAudioStream {
  constructor(AudioContextClass) {
    this.context = new AudioContextClass({ latencyHint: "interactive" });
    this.rateHz = this.context.sampleRate;
    // How far the stream runs behind the program, and how it follows the page's clock.
    this.leadFrames = Math.round(0.05 * this.rateHz);
    this.holdFrames = Math.round(0.02 * this.rateHz);
    this.fadeFrames = Math.round(0.05 * this.rateHz);
    this.rampFrames = Math.round(0.005 * this.rateHz);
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
    this.tap = null; // when set, what the stream was given and what it played
    this.openSound = -1;
    // A context that has faded to silence is suspended, so a quiet page costs no audio work.
    this.suspendAfterFrames = this.holdFrames + this.fadeFrames + Math.round(0.2 * this.rateHz);
    this.suspended = false;
    this.node = this.context.createScriptProcessor(1024, 0, 2);
    this.node.onaudioprocess = (event) => this.fill(event.outputBuffer);
    this.node.connect(this.context.destination);
  }

  // Browsers start a context only after a click or key; call this from one.
  resume() {
    return this.context.resume();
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
    if (!this.dry) this.steer();
    if (this.suspended) {
      this.suspended = false;
      this.context.resume();
    }
    this.chunks.push({ left, right, rateHz, sound: this.openSound });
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

  fill(buffer) {
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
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
        if (this.tap && this.toSound >= 0) {
          const sound = this.tap.sounds[this.toSound];
          sound.playedFrames += this.step;
          sound.sumSquares += l * l + r * r;
        }
      }
      left[i] = l;
      right[i] = r;
    }
    if (this.dry && this.chunks.length === 0 && this.dryFor >= this.suspendAfterFrames && !this.suspended) {
      this.suspended = true;
      this.context.suspend();
    }
  }
}
