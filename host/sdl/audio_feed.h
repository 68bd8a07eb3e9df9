// Converts queued 8-bit sample chunks to the audio device's format and counts what it has taken.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "host/sdl/sdl_handles.h"

namespace host::sdl {

// The output side of an audio device: sample format, channels and rate.
struct DeviceFormat {
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channelCount = 2;
  int rateHz = 48000;
};

// Feeds a device from chunks of unsigned 8-bit samples of any rate. Not thread-safe: the owner
// serialises queue() from the program against fill() from the device's callback.
class AudioFeed {
 public:
  // Converts to `device`.
  explicit AudioFeed(const DeviceFormat& device);

  // Adds `bytes` (interleaved left/right when `channelCount` is 2) played at `rateHz`.
  void queue(std::span<const uint8_t> bytes, int rateHz, int channelCount);

  // Fills `out` with device samples, silence where nothing is queued.
  void fill(std::span<uint8_t> out);

  // How many of the queued source bytes the device has taken so far.
  uint64_t sourceBytesPlayed() const;

  // How many source bytes have been queued in all.
  uint64_t sourceBytesQueued() const { return sourceBytesQueued_; }

 private:
  // A run of consecutive chunks of one rate and channel count, converted by one stream so the
  // resampler carries on smoothly from chunk to chunk. A run ends when one of another format
  // follows or when the device finds it dry; the next chunk then starts a new run.
  struct Run {
    AudioStreamHandle stream;
    int rateHz = 0;
    int channelCount = 0;
    uint64_t sourceBytesPut = 0;        // all bytes queued into this run
    uint64_t deviceBytesTaken = 0;      // converted bytes the device has taken from it
    bool ended = false;                 // no more chunks join; its tail has been let out
    uint64_t deviceBytesOfSound = 0;    // once ended: how many converted bytes are its sound
    std::vector<uint8_t> partialFrame;  // a stereo left byte still waiting for its right one
  };

  // Source bytes of `run` the device has taken, counted in proportion to converted bytes.
  uint64_t playedOf(const Run& run) const;
  // Closes the last run: pads it with silence so the resampler lets its last samples out.
  void endLastRun();
  // Moves converted bytes of the front run into `out`, never past the end of its sound.
  size_t takeFromFront(std::span<uint8_t> out);

  DeviceFormat device_;
  int deviceFrameBytes_ = 4;
  uint8_t silenceByte_ = 0;
  std::deque<Run> runs_;
  uint64_t sourceBytesQueued_ = 0;
  uint64_t sourceBytesOfFinishedRuns_ = 0;
};

}  // namespace host::sdl
