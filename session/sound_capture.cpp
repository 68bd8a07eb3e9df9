// Captures the sounds the card plays as numbered 8-bit WAV files.
#include "session/sound_capture.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/native_file.h"

namespace session {
namespace {

// A sound that never got a chunk still needs a rate in its header.
constexpr int rateOfEmptySoundHz = 22050;

void putLittleEndian(std::array<uint8_t, 44>& header, std::size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A sound file that could not be written used to be said without its reason.
[[noreturn]] void soundNotWritten(const std::filesystem::path& path, int error) {
  throw host::Stop{1, "cannot write sound '" + path.string() + "': " + std::strerror(error)};
}

}  // namespace

void writeWav(const std::filesystem::path& path, int rateHz, int channelCount,
              std::span<const uint8_t> bytes) {
  const auto dataBytes = static_cast<uint32_t>(bytes.size());
  const auto channels = static_cast<uint32_t>(channelCount);
  const auto rate = static_cast<uint32_t>(rateHz);
  std::array<uint8_t, 44> header{};
  std::memcpy(&header[0], "RIFF", 4);
  putLittleEndian(header, 4, 36 + dataBytes, 4);
  std::memcpy(&header[8], "WAVEfmt ", 8);
  putLittleEndian(header, 16, 16, 4);  // size of the format chunk
  putLittleEndian(header, 20, 1, 2);   // PCM
  putLittleEndian(header, 22, channels, 2);
  putLittleEndian(header, 24, rate, 4);
  putLittleEndian(header, 28, rate * channels, 4);  // bytes a second, one byte a sample
  putLittleEndian(header, 32, channels, 2);         // bytes a frame
  putLittleEndian(header, 34, 8, 2);                // bits a sample
  std::memcpy(&header[36], "data", 4);
  putLittleEndian(header, 40, dataBytes, 4);

  std::FILE* file = host::openFile(path, "wb");
  if (file == nullptr) soundNotWritten(path, errno);
  // A sound with nothing played has no buffer to hand to fwrite (its data() may be null).
  const bool written =
      std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) &&
      std::fflush(file) == 0;
  const int writeError = errno;
  if (std::fclose(file) != 0 && written) soundNotWritten(path, errno);
  if (!written) soundNotWritten(path, writeError);
}

SoundCapture::SoundCapture(std::filesystem::path directory) : directory_(std::move(directory)) {
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error || !std::filesystem::is_directory(directory_)) {
    throw host::Stop{1, "cannot make audio directory '" + directory_.string() +
                            "': " + (error ? error.message() : "not a directory")};
  }
}

void SoundCapture::finish() {
  if (speakerOn_) finishSound();
}

SoundCapture::~SoundCapture() {
  if (!speakerOn_) return;
  try {
    finishSound();
  } catch (const host::Stop& stop) {
    // A destructor must not throw; the lost sound is still said.
    std::fprintf(stderr, "%s\n", stop.reason.c_str());
  }
}

void SoundCapture::speaker(bool on) {
  if (on == speakerOn_) return;
  speakerOn_ = on;
  if (on) {
    bytes_.clear();
    rateHz_ = 0;
    channelCount_ = 1;
  } else {
    finishSound();
  }
}

void SoundCapture::add(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  if (!speakerOn_ || bytes.empty()) return;
  // The file has one rate; the card plays a sound's chunks at the rate it was set to for it.
  if (rateHz_ == 0) {
    rateHz_ = rateHz;
    channelCount_ = channelCount;
  }
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void SoundCapture::finishSound() {
  speakerOn_ = false;
  ++soundsWritten_;
  char name[16];
  std::snprintf(name, sizeof name, "%02d.wav", soundsWritten_);
  writeWav(directory_ / name, rateHz_ > 0 ? rateHz_ : rateOfEmptySoundHz, channelCount_, bytes_);
  bytes_.clear();
}

}  // namespace session
