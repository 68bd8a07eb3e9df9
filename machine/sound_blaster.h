// A Sound Blaster Pro: the DSP's 8-bit DMA output and the mixer, played through the host.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "host/host.h"
#include "machine/dma_controller.h"
#include "machine/io_bus.h"
#include "machine/virtual_clock.h"

namespace machine {

// The card at `basePort` (claimed base+0 to base+Fh) on one 8-bit DMA channel. A block's bytes go
// to the host as soon as the DSP starts it; its terminal count comes once they have played on the
// machine's clock.
class SoundBlaster : public PortDevice, public DmaDevice {
 public:
  static constexpr uint16_t portCount = 16;

  // The card plays through `host`, paced by `clock`, and takes its bytes over `dmaChannel` of
  // `dma`.
  SoundBlaster(host::Host& host, const VirtualClock& clock, DmaController& dma, uint16_t basePort,
               int dmaChannel);
  SoundBlaster(const SoundBlaster&) = delete;
  SoundBlaster& operator=(const SoundBlaster&) = delete;

  // The mixer, DSP data and status bytes; reading base+Eh acknowledges the DSP's interrupt.
  uint8_t readPort(uint16_t port) override;
  // The mixer index and data, the DSP reset line and DSP commands.
  void writePort(uint16_t port, uint8_t value) override;
  // Moves the DMA channel on by the bytes played so far on the machine's clock; ends the block
  // when all have.
  void catchUp() override;

  // The machine time the playing block is expected to end, none when no block is on its way; a
  // query only: catchUp() moves the transfer on.
  std::optional<double> blockEndsAt() const;

  // Whether the DSP's end-of-block interrupt waits to be acknowledged.
  bool interruptPending() const { return interruptPending_; }
  // Whether the speaker is on.
  bool speakerOn() const { return speakerOn_; }
  // Whether a high-speed block is playing (the DSP takes no commands until it ends).
  bool highSpeed() const { return highSpeed_; }
  // The time constant last set.
  uint8_t timeConstant() const { return timeConstant_; }
  // A mixer register's value.
  uint8_t mixerRegister(uint8_t index) const { return mixer_[index]; }

 private:
  // The part of a block the DMA channel has handed over and the host is playing.
  struct Segment {
    uint32_t lengthBytes = 0;       // bytes looked ahead and queued; 0 while none came
    uint32_t transferredBytes = 0;  // of them, the transfer cycles already carried out
    double startSeconds = 0;
    double endSeconds = 0;  // the machine's time its last byte has played
    double bytesPerSecond = 1;
  };

  // Takes a byte written to the command port: a command or the next of its arguments.
  void command(uint8_t value);
  // Carries out the command whose arguments have all come.
  void runCommand();
  // What the reset line does: the block stopped, the speaker off, no data waiting.
  void resetDsp();
  // The mixer's registers as after power-on or a write to register 0.
  void resetMixer();
  // Switches the speaker, telling the host when it changes.
  void setSpeaker(bool on);
  // Starts a single-cycle block of `lengthBytes`.
  void startBlock(uint32_t lengthBytes, bool highSpeed);
  // Takes the block's next bytes from the DMA channel, if it answers, and queues them.
  void fetch();
  // The bytes as the listener hears them: silence with the speaker off, scaled by the volume.
  std::vector<uint8_t> heard(std::vector<uint8_t> bytes, int rateHz, int channelCount) const;
  // Queues bytes to the host, keeping stereo pairs whole across blocks.
  void queue(std::vector<uint8_t> bytes, int rateHz, int channelCount);
  // Queues a left byte still waiting for its right one on its own.
  void flushHeldByte();

  host::Host& host_;
  const VirtualClock& clock_;
  DmaController& dma_;
  uint16_t basePort_;
  int dmaChannel_;

  bool resetLine_ = false;
  std::deque<uint8_t> dataOut_;
  uint8_t lastDataRead_ = 0xFF;
  uint8_t command_ = 0;
  int argumentsDue_ = 0;
  std::array<uint8_t, 2> arguments_{};
  int argumentCount_ = 0;
  uint8_t timeConstant_ = 165;  // about 11 kHz until the program sets its own
  uint32_t highSpeedLengthBytes_ = 0x800;
  bool highSpeed_ = false;
  bool speakerOn_ = false;
  bool interruptPending_ = false;

  bool blockActive_ = false;
  uint32_t blockBytesLeft_ = 0;  // of the DSP's count, bytes not yet fetched into a segment
  bool segmentQueued_ = false;
  Segment segment_;

  std::optional<uint8_t> heldLeftByte_;  // the last left byte of an odd-sized stereo block
  int heldRateHz_ = 0;

  uint8_t mixerIndex_ = 0;
  std::array<uint8_t, 256> mixer_{};
};

}  // namespace machine
