// The Sound Blaster Pro's DSP (reset, commands, 8-bit single-cycle DMA) and its mixer.
#include "machine/sound_blaster.h"

#include <algorithm>
#include <cmath>

namespace machine {
namespace {

// Port offsets from the base.
constexpr uint16_t mixerIndexPort = 0x4;
constexpr uint16_t mixerDataPort = 0x5;
constexpr uint16_t resetPort = 0x6;
constexpr uint16_t readDataPort = 0xA;
constexpr uint16_t commandPort = 0xC;
constexpr uint16_t readStatusPort = 0xE;

constexpr uint8_t readyByte = 0xAA;
constexpr uint8_t statusBitSet = 0xFF;
constexpr uint8_t statusBitClear = 0x7F;

// DSP commands.
constexpr uint8_t setTimeConstant = 0x40;
constexpr uint8_t singleCycleOutput = 0x14;
constexpr uint8_t setBlockSize = 0x48;
constexpr uint8_t highSpeedOutput = 0x91;
constexpr uint8_t speakerOnCommand = 0xD1;
constexpr uint8_t speakerOffCommand = 0xD3;
constexpr uint8_t versionCommand = 0xE1;

// Mixer registers.
constexpr uint8_t mixerReset = 0x00;
constexpr uint8_t voiceVolume = 0x04;
constexpr uint8_t outputControl = 0x0E;
constexpr uint8_t masterVolume = 0x22;
constexpr uint8_t fmVolume = 0x26;
constexpr uint8_t stereoBit = 0x02;
// After a reset every volume stands at level 4 of 7 on both sides.
constexpr uint8_t defaultVolume = 0x99;

constexpr uint8_t silence = 128;
constexpr int fullLevel = 7;

// Data bytes that follow each command, so that a command's arguments are never taken as commands.
int argumentsOf(uint8_t command) {
  switch (command) {
    case 0x10:  // direct 8-bit output
    case 0x38:  // MIDI output
    case setTimeConstant:
    case 0xE4:  // write test register
      return 1;
    case singleCycleOutput:
    case 0x24:  // 8-bit single-cycle input
    case setBlockSize:
    case 0x80:  // silence
      return 2;
    default:
      return 0;
  }
}

uint8_t scaled(uint8_t sample, int level) {
  if (level >= fullLevel) return sample;
  return static_cast<uint8_t>(silence + (sample - silence) * level / fullLevel);
}

}  // namespace

SoundBlaster::SoundBlaster(host::Host& host, const VirtualClock& clock, DmaController& dma,
                           uint16_t basePort, int dmaChannel)
    : host_(host), clock_(clock), dma_(dma), basePort_(basePort), dmaChannel_(dmaChannel) {
  resetMixer();
  dma_.attach(*this);
}

uint8_t SoundBlaster::readPort(uint16_t port) {
  catchUp();
  switch (static_cast<uint16_t>(port - basePort_)) {
    case mixerIndexPort:
      return mixerIndex_;
    case mixerDataPort:
      return mixer_[mixerIndex_];
    case readDataPort:
      if (!dataOut_.empty()) {
        lastDataRead_ = dataOut_.front();
        dataOut_.pop_front();
      }
      return lastDataRead_;
    case commandPort:
      // Busy while held in reset and all through a high-speed block.
      return resetLine_ || highSpeed_ ? statusBitSet : statusBitClear;
    case readStatusPort:
      // The same read acknowledges the end-of-block interrupt of an 8-bit transfer.
      interruptPending_ = false;
      return dataOut_.empty() ? statusBitClear : statusBitSet;
    default:
      return 0xFF;
  }
}

void SoundBlaster::writePort(uint16_t port, uint8_t value) {
  switch (static_cast<uint16_t>(port - basePort_)) {
    case mixerIndexPort:
      mixerIndex_ = value;
      break;
    case mixerDataPort:
      mixer_[mixerIndex_] = value;
      if (mixerIndex_ == mixerReset) resetMixer();
      break;
    case resetPort:
      if ((value & 1) && !resetLine_) {
        resetLine_ = true;
        resetDsp();
      } else if (!(value & 1) && resetLine_) {
        // Released from reset, the DSP says it is ready.
        resetLine_ = false;
        dataOut_.push_back(readyByte);
      }
      break;
    case commandPort:
      // In high-speed mode the DSP takes no commands until the block ends.
      if (!resetLine_ && !highSpeed_) command(value);
      break;
    default:
      break;
  }
}

void SoundBlaster::command(uint8_t value) {
  if (argumentsDue_ > 0) {
    arguments_[argumentCount_++] = value;
    if (--argumentsDue_ == 0) runCommand();
    return;
  }
  command_ = value;
  argumentCount_ = 0;
  argumentsDue_ = argumentsOf(value);
  if (argumentsDue_ == 0) runCommand();
}

void SoundBlaster::runCommand() {
  // Block lengths are sent as the count minus 1, low byte first.
  const uint32_t lengthBytes = (uint32_t{arguments_[0]} | uint32_t{arguments_[1]} << 8) + 1;
  switch (command_) {
    case setTimeConstant:
      timeConstant_ = arguments_[0];
      break;
    case singleCycleOutput:
      startBlock(lengthBytes, false);
      break;
    case setBlockSize:
      highSpeedLengthBytes_ = lengthBytes;
      break;
    case highSpeedOutput:
      startBlock(highSpeedLengthBytes_, true);
      break;
    case speakerOnCommand:
      setSpeaker(true);
      break;
    case speakerOffCommand:
      setSpeaker(false);
      break;
    case versionCommand:
      dataOut_.push_back(3);  // DSP 3.02, as on the Pro
      dataOut_.push_back(2);
      break;
    default:
      break;
  }
}

void SoundBlaster::resetDsp() {
  blockActive_ = false;
  segmentQueued_ = false;
  highSpeed_ = false;
  argumentsDue_ = 0;
  dataOut_.clear();
  interruptPending_ = false;
  setSpeaker(false);
}

void SoundBlaster::resetMixer() {
  mixer_.fill(0);
  mixer_[voiceVolume] = defaultVolume;
  mixer_[masterVolume] = defaultVolume;
  mixer_[fmVolume] = defaultVolume;
  mixer_[outputControl] = 0;  // mono, output filter on
}

void SoundBlaster::setSpeaker(bool on) {
  if (!on) flushHeldByte();
  if (on == speakerOn_) return;
  speakerOn_ = on;
  host_.speaker(on);
}

void SoundBlaster::startBlock(uint32_t lengthBytes, bool highSpeed) {
  blockActive_ = true;
  blockBytesLeft_ = lengthBytes;
  segmentQueued_ = false;
  highSpeed_ = highSpeed;
  fetch();
}

void SoundBlaster::fetch() {
  if (!blockActive_ || segmentQueued_ || blockBytesLeft_ == 0) return;
  // A channel that is masked or not set up gives nothing; the block waits for it.
  std::vector<uint8_t> bytes = dma_.lookAhead(dmaChannel_, blockBytesLeft_);
  if (bytes.empty()) return;
  const int channelCount = (mixer_[outputControl] & stereoBit) ? 2 : 1;
  // The time constant sets the rate of all bytes; in stereo they alternate left and right.
  const double totalRateHz = 1000000.0 / (256 - timeConstant_);
  const int rateHz = std::max(1, static_cast<int>(std::lround(totalRateHz / channelCount)));
  const auto lengthBytes = static_cast<uint32_t>(bytes.size());
  blockBytesLeft_ -= lengthBytes;

  Segment segment;
  segment.lengthBytes = lengthBytes;
  segment.bytesPerSecond = static_cast<double>(rateHz) * channelCount;
  queue(heard(std::move(bytes), rateHz, channelCount), rateHz, channelCount);
  segment.startSeconds = clock_.now();
  segment.endSeconds = segment.startSeconds + lengthBytes / segment.bytesPerSecond;
  segment_ = segment;
  segmentQueued_ = true;
}

std::vector<uint8_t> SoundBlaster::heard(std::vector<uint8_t> bytes, int rateHz,
                                         int channelCount) const {
  if (!speakerOn_) {
    std::fill(bytes.begin(), bytes.end(), silence);
    return bytes;
  }
  const uint8_t master = mixer_[masterVolume];
  const int leftLevel = master >> 5;
  const int rightLevel = (master >> 1) & 7;
  if (channelCount == 1) {
    const int level = (leftLevel + rightLevel) / 2;
    for (uint8_t& byte : bytes) byte = scaled(byte, level);
    return bytes;
  }
  // A left byte held back from the block before makes this block begin on the right.
  size_t position = heldLeftByte_ && heldRateHz_ == rateHz ? 1 : 0;
  for (uint8_t& byte : bytes) byte = scaled(byte, position++ % 2 == 0 ? leftLevel : rightLevel);
  return bytes;
}

void SoundBlaster::queue(std::vector<uint8_t> bytes, int rateHz, int channelCount) {
  if (heldLeftByte_ && (channelCount != 2 || rateHz != heldRateHz_)) flushHeldByte();
  if (heldLeftByte_) {
    bytes.insert(bytes.begin(), *heldLeftByte_);
    heldLeftByte_.reset();
  }
  // An odd-sized stereo block ends on a left byte: it waits for the next block's right byte, so
  // that the host is always handed whole pairs and the sides never swap at a block boundary.
  if (channelCount == 2 && bytes.size() % 2 == 1) {
    heldLeftByte_ = bytes.back();
    heldRateHz_ = rateHz;
    bytes.pop_back();
  }
  if (!bytes.empty()) host_.queueAudio(bytes, rateHz, channelCount);
}

void SoundBlaster::flushHeldByte() {
  if (!heldLeftByte_) return;
  const uint8_t byte = *heldLeftByte_;
  heldLeftByte_.reset();
  host_.queueAudio(std::span<const uint8_t>(&byte, 1), heldRateHz_, 2);
}

void SoundBlaster::catchUp() {
  if (!blockActive_) return;
  fetch();
  if (!segmentQueued_) return;
  const double nowSeconds = clock_.now();
  Segment& segment = segment_;
  uint32_t progress = segment.lengthBytes;
  // The card plays at its rate on the machine's clock, as a real one does whatever the speakers
  // do: the block is over once its playing time has passed, its last byte exactly then.
  if (nowSeconds < segment.endSeconds) {
    const double byTime =
        std::floor(std::max(0.0, nowSeconds - segment.startSeconds) * segment.bytesPerSecond);
    progress = static_cast<uint32_t>(
        std::min<double>(byTime, static_cast<double>(segment.lengthBytes - 1)));
  }
  if (progress > segment.transferredBytes) {
    segment.transferredBytes += dma_.transfer(dmaChannel_, progress - segment.transferredBytes);
  }
  if (progress < segment.lengthBytes) return;
  segmentQueued_ = false;
  if (blockBytesLeft_ > 0) {
    fetch();  // the channel ran out before the DSP's count: it goes on when the channel does
    return;
  }
  blockActive_ = false;
  highSpeed_ = false;
  interruptPending_ = true;
}

std::optional<double> SoundBlaster::blockEndsAt() const {
  if (!blockActive_ || !segmentQueued_) return std::nullopt;
  return segment_.endSeconds;
}

}  // namespace machine
