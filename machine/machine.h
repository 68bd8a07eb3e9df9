// The emulated PC: its devices, its environment and drive, and the service it gives the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/session_hooks.h"
#include "machine/clock.h"
#include "machine/dma_controller.h"
#include "machine/io_bus.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "machine/pic.h"
#include "machine/sound_blaster.h"
#include "machine/vga.h"
#include "machine/virtual_clock.h"

namespace machine {

// The sound card the machine is fitted with.
struct CardSettings {
  bool present = true;
  uint16_t basePort = 0x220;
  int dmaChannel = 1;
};

// What the machine is set up with when it is switched on.
struct MachineConfig {
  double timeOfDaySeconds = 12 * 3600.0;
  std::vector<std::string> environment;  // "NAME=value" entries, as the host has them
  std::filesystem::path currentDirectory = ".";
  // The directory is the installed game's data: its files are only read, and a missing one is
  // not made there.
  bool driveReadOnly = false;
  CardSettings card;
};

// Holds the devices and lets them and the host run whenever the program waits or polls.
class Machine {
 public:
  // A machine switched on as `config` says, whose input and output go through `host` and whose
  // waits, scheduled keys and printed text go to `hooks` (the session layer, or do-nothing ones).
  Machine(host::Host& host, host::SessionHooks& hooks, MachineConfig config);

  host::Host& host() { return host_; }
  Memory& memory() { return memory_; }
  IoBus& bus() { return bus_; }
  Vga& vga() { return vga_; }
  Keyboard& keyboard() { return keyboard_; }
  // The BIOS clock: its ticks and time of day, counted on the machine's time.
  const Clock& biosClock() const { return biosClock_; }
  // The machine's own time, which moves only at waits.
  const VirtualClock& virtualClock() const { return virtualClock_; }
  const CardSettings& card() const { return config_.card; }

  // The machine's time in seconds since it started.
  double now() const { return virtualClock_.now(); }
  // The clock's tick count now (never wrapping at midnight).
  int64_t ticks() { return biosClock_.ticksAt(now()); }

  // Takes the host's input and lets the devices catch up with the time.
  void service();
  // Hands the screen to the host if it changed; `urgent` skips the frame-rate limit.
  void presentIfChanged(bool urgent);
  // Lets time pass until `untilSeconds`, an input event or a device's next event.
  void idle(double untilSeconds, host::Wait why);
  // Lets time pass as idle() does, its wait paced in real time as `pacing` says.
  void idlePaced(double untilSeconds, host::Wait why, Pacing pacing);
  // Registers a device that has timed events: it answers when its next one is due.
  void addEventSource(std::function<std::optional<double>()> nextEventAt);

  // A keyboard read found the buffer empty: give the user a moment to type (a millisecond, or
  // longer once the program has been waiting a while; a key ends the wait at once).
  // `keyReadsOnly` says the program did nothing but read the keyboard since the last empty read.
  void waitForKey(bool keyReadsOnly);
  // The program read the clock and got `ticks`; a spin on the clock sleeps until the next tick.
  void noteClockRead(int64_t ticksRead);
  // The program read `value` from `port`; a spin on a port sleeps until something can change.
  void notePortRead(uint16_t port, uint8_t value);

  // The value of environment variable `name` (exact name match), if it is set.
  std::optional<std::string> environment(std::string_view name) const;
  // Sets environment variable `name` to `value`, as the SET command of DOS does.
  void setEnvironment(std::string_view name, std::string_view value);
  // The directory the program runs in.
  const std::filesystem::path& currentDirectory() const { return config_.currentDirectory; }
  // Whether the current directory's files may only be read.
  bool driveReadOnly() const { return config_.driveReadOnly; }

  // Passes printed text on to the session layer (for its transcript).
  void noteText(int row, int column, int colour, std::string_view cp437Text);

 private:
  // Repeated reads of one value (a tick of the clock, a port's byte) that may be a spin.
  struct PollStreak {
    int sameReads = 0;
    int sameReadsWithoutWrites = 0;
    // Counts one more read, which repeats the last value or not, with a port written before it.
    void note(bool sameValue, bool portWritten);
    // Whether the reads have gone on long enough to count as spinning.
    bool spins(int sameReadsToSpin) const;
  };

  // When the next device wants the machine's attention (infinity for none); a query only.
  double nextDeviceEvent() const;
  // Lets the devices that move with time (the card's transfer) catch up with the host's time.
  void catchUpDevices();
  // Whether a port was written since the last clock or port poll.
  bool portWrittenSinceLastPoll();

  host::Host& host_;
  host::SessionHooks& hooks_;
  VirtualClock virtualClock_{host_, hooks_};
  MachineConfig config_;
  Memory memory_;
  IoBus bus_;
  Vga vga_;
  Keyboard keyboard_{memory_};
  Clock biosClock_;
  DmaController dma_{memory_};
  Pic pic_;
  std::optional<SoundBlaster> soundBlaster_;
  host::Input input_;
  std::vector<std::function<std::optional<double>()>> eventSources_;
  double lastPresentSeconds_ = -1.0;
  double lastKeyWaitSeconds_ = -1.0;     // when the last empty keyboard read ended
  double keyWaitsSinceSeconds_ = 0;      // when the current run of empty reads began
  double keyReadsOnlySinceSeconds_ = 0;  // when the program last did more than read the keyboard
  int64_t lastTicksRead_ = -1;
  uint16_t lastPort_ = 0;
  uint8_t lastPortValue_ = 0;
  bool portRead_ = false;  // a port was read since the last key wait
  PollStreak clockStreak_;
  PollStreak portStreak_;
  uint64_t writesAtLastPoll_ = 0;
};

}  // namespace machine
