// The sounds of a session, captured as WAV files: one per time the card's speaker is on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace session {

// Writes an 8-bit PCM WAV file with the 44-byte standard header; a failure throws host::Stop{1,
// ...}.
void writeWav(const std::filesystem::path& path, int rateHz, int channelCount,
              std::span<const uint8_t> bytes);

// Collects the bytes queued from speaker on to speaker off and writes them as 01.wav, 02.wav, ...
class SoundCapture {
 public:
  // Captures into `directory`, creating it if missing; failing that, throws host::Stop{1, ...}.
  explicit SoundCapture(std::filesystem::path directory);
  // Writes a sound still open when the run ends, unless finish() did.
  ~SoundCapture();
  SoundCapture(const SoundCapture&) = delete;
  SoundCapture& operator=(const SoundCapture&) = delete;

  // The speaker went on (a sound begins) or off (the sound is written; a failure throws
  // host::Stop{1, ...}).
  void speaker(bool on);

  // Writes a sound still open as the run ends; a failure throws host::Stop{1, ...}.
  void finish();

  // Adds queued bytes to the open sound; bytes queued while the speaker is off are not heard.
  void add(std::span<const uint8_t> bytes, int rateHz, int channelCount);

 private:
  // Writes the open sound as the next numbered file.
  void finishSound();

  std::filesystem::path directory_;
  bool speakerOn_ = false;
  int soundsWritten_ = 0;
  std::vector<uint8_t> bytes_;
  int rateHz_ = 0;  // of the sound's first chunk; 0 until one comes
  int channelCount_ = 1;
};

}  // namespace session
