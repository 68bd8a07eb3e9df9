// The page's sound stream on both of its paths: the AudioWorklet it loads from its own source,
// and the older ScriptProcessorNode where no worklet loads. Each must play a block it is given
// in full, audibly, and let its context go quiet afterwards.
import assert from "node:assert/strict";
import { test } from "node:test";

import { openPage } from "./page_run.mjs";
import { recordSink } from "./sound_device.mjs";

const paths = [
  ["worklet", null],
  ["script processor", () => {
    delete window.AudioWorkletNode;
  }],
];

for (const [kind, beforeLoad] of paths) {
  test(`the ${kind} plays a queued block in full and then lets the context rest`, async (t) => {
    const { browser, page } = await openPage("", beforeLoad);
    // What reaches the browser's sound device, beside what the page says it played.
    const recording = browser.soundDevice && recordSink(browser.soundDevice);
    try {
      await page.evaluate(async () => {
        const stream = new KopflosAudioStream(window.AudioContext);
        window.testStream = stream;
        await stream.resume();
        await stream.ready;
        stream.startTap();
        stream.speaker(true);
        // A 0.2 s square wave at 11025 Hz, mono, as the card plays its blocks: in two chunks.
        const bytes = Uint8Array.from({ length: 2205 }, (_, i) => (i % 50 < 25 ? 200 : 56));
        stream.queue(bytes.subarray(0, 1000), 11025, 1);
        stream.queue(bytes.subarray(1000), 11025, 1);
        stream.speaker(false);
      });
      await page.waitForFunction(() => {
        const sound = window.testStream.tap.sounds[0];
        // Firefox's context may still be running a moment after the stream asked it to rest.
        const resting = window.testStream.suspended && window.testStream.context.state === "suspended";
        return sound.playedFrames >= sound.bytes.length - 2 && resting;
      }, { timeout: 10000 });
      const heard = await page.evaluate(() => {
        const { kind, context, tap } = window.testStream;
        const sound = tap.sounds[0];
        return { kind, state: context.state, outputRateHz: context.sampleRate, ...sound, bytes: sound.bytes.length };
      });
      assert.equal(heard.kind, kind);
      assert.equal(heard.bytes, 2205);
      assert.ok(Math.abs(heard.playedFrames - 2205) < 3, `played ${heard.playedFrames} frames`);
      // The wave's level is about 0.56 on each side: squares near 0.31 each, 0.62 for both.
      const meanSquare = heard.sumSquares / (heard.playedFrames * (heard.outputRateHz / 11025));
      assert.ok(meanSquare > 0.4, `mean square ${meanSquare}`);
      assert.equal(heard.state, "suspended");
      if (recording) {
        // The block is a fifth of the recording or less, and its level at the page's gain.
        const deviceMeanSquare = await recording.stop();
        t.diagnostic(`the sound device's mean square ${deviceMeanSquare}`);
        assert.ok(deviceMeanSquare > 0.005, `the sound device heard ${deviceMeanSquare}`);
      } else {
        t.diagnostic("no PulseAudio: the sound device was not recorded");
      }
    } finally {
      await recording?.stop().catch(() => {});
      await browser.close();
    }
  });
}
