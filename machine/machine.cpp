// The machine's devices wired together, and its share of every wait and poll of the program.
#include "machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace machine {
namespace {

constexpr double keyWaitSeconds = 0.001;
// Once the program has waited for a key this long without a break, an empty read may sleep
// longer: a key arriving wakes the host's wait at once, so nothing is slower, and the wait
// costs far less.
constexpr double longKeyWaitAfterSeconds = 0.25;
constexpr double longKeyWaitSeconds = 0.020;
constexpr double keyWaitBreakSeconds = 0.010;
// After this long with nothing but empty keyboard reads, a read waits until something happens.
constexpr double keyReadsOnlySleepAfterSeconds = 60.0;
constexpr double framePeriodSeconds = 1.0 / 60.0;
constexpr double portPollSleepSeconds = 0.010;
// Reads of the same unchanged value before a poll counts as a spin.
constexpr int spinClockReads = 2;
constexpr int spinPortReads = 8;
// Reads of the same value that count as a spin even with ports written in between.
constexpr int spinReadsWhileWriting = 64;

bool hasEntry(const std::vector<std::string>& environment, std::string_view name) {
  return std::any_of(environment.begin(), environment.end(), [&](const std::string& entry) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  });
}

}  // namespace

Machine::Machine(host::Host& host, host::SessionHooks& hooks, MachineConfig config)
    : host_(host), hooks_(hooks), config_(std::move(config)), biosClock_(config_.timeOfDaySeconds) {
  bus_.claim(Vga::dacReadIndexPort, Vga::dacDataPort, vga_);
  bus_.claim(Vga::inputStatusPort, Vga::inputStatusPort, vga_);
  bus_.claim(DmaController::firstControllerPorts, DmaController::firstControllerLastPort, dma_);
  bus_.claim(DmaController::pagePorts, DmaController::pageLastPort, dma_);
  bus_.claim(DmaController::secondControllerPorts, DmaController::secondControllerLastPort, dma_);
  bus_.claim(Pic::commandPort, Pic::dataPort, pic_);
  if (config_.card.present) {
    const CardSettings& card = config_.card;
    soundBlaster_.emplace(host_, virtualClock_, dma_, card.basePort, card.dmaChannel);
    bus_.claim(card.basePort, static_cast<uint16_t>(card.basePort + SoundBlaster::portCount - 1),
               *soundBlaster_);
    // A port poll that waits for a block sleeps until the block is nearly due.
    addEventSource([this] { return soundBlaster_->blockEndsAt(); });
  }
  // Like a PC whose start-up file sets up its card, announce the card unless the user did.
  if (config_.card.present && !hasEntry(config_.environment, "BLASTER")) {
    char value[64];
    std::snprintf(value, sizeof value, "BLASTER=A%X I7 D%d T3", config_.card.basePort,
                  config_.card.dmaChannel);
    config_.environment.emplace_back(value);
  }
  biosClock_.updateBiosArea(memory_, biosClock_.ticksAt(0));
}

void Machine::service() {
  const double nowSeconds = now();
  virtualClock_.takeDue(input_);
  if (input_.releaseAllKeys) keyboard_.releaseAll();
  for (const host::KeyEvent& key : input_.keys) {
    // Repeats due before this key went down come first.
    keyboard_.update(nowSeconds);
    if (key.down) {
      keyboard_.press(key.keyId, key.biosWord, nowSeconds);
    } else {
      keyboard_.release(key.keyId);
    }
  }
  keyboard_.update(nowSeconds);
  vga_.setTime(nowSeconds);
  biosClock_.updateBiosArea(memory_, biosClock_.ticksAt(nowSeconds));
}

void Machine::presentIfChanged(bool urgent) {
  const double nowSeconds = now();
  if (!urgent && nowSeconds - lastPresentSeconds_ < framePeriodSeconds) return;
  if (!vga_.takeChanged()) return;
  lastPresentSeconds_ = nowSeconds;
  const std::vector<uint8_t> palette = vga_.paletteRgb();
  host::Frame frame;
  frame.width = vga_.width();
  frame.height = vga_.height();
  frame.mode = static_cast<int>(vga_.mode());
  frame.pixels = vga_.pixels();
  frame.paletteRgb = palette;
  frame.colourCount = vga_.colourCount();
  host_.present(frame);
}

double Machine::nextDeviceEvent() const {
  double next = std::numeric_limits<double>::infinity();
  if (const auto repeat = keyboard_.nextRepeatAt()) next = std::min(next, *repeat);
  for (const auto& source : eventSources_) {
    if (const auto at = source()) next = std::min(next, *at);
  }
  return next;
}

void Machine::catchUpDevices() {
  if (soundBlaster_) soundBlaster_->catchUp();
}

void Machine::idle(double untilSeconds, host::Wait why) {
  // The program spinning on the clock may run up to a frame ahead of real time, sleeping once a
  // frame; the waits for keys keep to their moments.
  idlePaced(untilSeconds, why, why == host::Wait::clock ? Pacing::frame : Pacing::exact);
}

void Machine::idlePaced(double untilSeconds, host::Wait why, Pacing pacing) {
  const bool waitsForInput = why == host::Wait::input || why == host::Wait::timed;
  presentIfChanged(waitsForInput);
  // A block that has played to its end is over before the next one is asked about.
  catchUpDevices();
  const double deviceEventSeconds = nextDeviceEvent();
  // A device's event keeps to its moment however the program's own wait is paced.
  if (!(untilSeconds < deviceEventSeconds)) pacing = Pacing::exact;
  virtualClock_.wait(std::min(untilSeconds, deviceEventSeconds), why, pacing);
  service();
}

void Machine::addEventSource(std::function<std::optional<double>()> nextEventAt) {
  eventSources_.push_back(std::move(nextEventAt));
}

void Machine::waitForKey(bool keyReadsOnly) {
  // After a key wait, polls count afresh.
  lastTicksRead_ = -1;
  portRead_ = false;
  clockStreak_ = {};
  portStreak_ = {};
  const double nowSeconds = now();
  if (nowSeconds - lastKeyWaitSeconds_ > keyWaitBreakSeconds) keyWaitsSinceSeconds_ = nowSeconds;
  if (!keyReadsOnly) keyReadsOnlySinceSeconds_ = nowSeconds;
  const bool longWait = nowSeconds - keyWaitsSinceSeconds_ > longKeyWaitAfterSeconds;
  double untilSeconds = nowSeconds + (longWait ? longKeyWaitSeconds : keyWaitSeconds);
  // A program that has done nothing but find the keyboard empty for a minute can see no time
  // pass until a key comes or a device acts (its loop reads no clock, port or file, draws no
  // random number, changes no screen), so the wait may last until then: a long script wait:
  // then costs no more than a short one. Before that minute the polls go on as they always
  // did, since a key after a wait meets whichever of a loop's several reads (the chooser makes
  // three a round) the polls have come to.
  if (keyReadsOnly && nowSeconds - keyReadsOnlySinceSeconds_ >= keyReadsOnlySleepAfterSeconds) {
    untilSeconds = std::numeric_limits<double>::infinity();
  }
  // A loop that only finds the keyboard empty shows nothing until a key comes, so its waits may
  // sleep long and catch up at once.
  idlePaced(untilSeconds, host::Wait::input, keyReadsOnly ? Pacing::quiet : Pacing::exact);
  lastKeyWaitSeconds_ = now();
}

void Machine::PollStreak::note(bool sameValue, bool portWritten) {
  sameReads = sameValue ? sameReads + 1 : 0;
  sameReadsWithoutWrites = sameValue && !portWritten ? sameReadsWithoutWrites + 1 : 0;
}

bool Machine::PollStreak::spins(int sameReadsToSpin) const {
  return sameReadsWithoutWrites >= sameReadsToSpin || sameReads >= spinReadsWhileWriting;
}

bool Machine::portWrittenSinceLastPoll() {
  const bool written = bus_.writeCount() != writesAtLastPoll_;
  writesAtLastPoll_ = bus_.writeCount();
  return written;
}

// A loop may poll a port and watch the clock for a time-out in turn: a read that repeats its
// last value keeps the other kind's spin going, and only a changed reading breaks both. A port
// written between polls means the program is at work, not spinning, unless it goes on for long.
void Machine::noteClockRead(int64_t ticksRead) {
  const bool same = ticksRead == lastTicksRead_;
  clockStreak_.note(same, portWrittenSinceLastPoll());
  if (!same) portStreak_ = {};
  lastTicksRead_ = ticksRead;
  // The reading cannot change before the next tick.
  if (clockStreak_.spins(spinClockReads)) {
    idle(biosClock_.hostTimeOfTick(ticksRead + 1), host::Wait::clock);
  }
}

void Machine::notePortRead(uint16_t port, uint8_t value) {
  const bool same = portRead_ && port == lastPort_ && value == lastPortValue_;
  portStreak_.note(same, portWrittenSinceLastPoll());
  if (!same) clockStreak_ = {};
  portRead_ = true;
  lastPort_ = port;
  lastPortValue_ = value;
  if (portStreak_.spins(spinPortReads)) {
    portStreak_ = {};
    idle(now() + portPollSleepSeconds, host::Wait::port);
  }
}

std::optional<std::string> Machine::environment(std::string_view name) const {
  for (const std::string& entry : config_.environment) {
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

void Machine::setEnvironment(std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  for (std::string& held : config_.environment) {
    if (held.size() > name.size() && held.compare(0, name.size(), name) == 0 &&
        held[name.size()] == '=') {
      held = std::move(entry);
      return;
    }
  }
  config_.environment.push_back(std::move(entry));
}

void Machine::noteText(int row, int column, int colour, std::string_view cp437Text) {
  hooks_.textPrinted(row, column, colour, cp437Text);
}

}  // namespace machine
