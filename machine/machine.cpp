// The machine's devices wired together, and its share of every wait and poll of the program.
#include "machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace machine {
namespace {

constexpr double keyWaitSeconds = 0.001;
constexpr double framePeriodSeconds = 1.0 / 60.0;
constexpr double portPollSleepSeconds = 0.010;
// Reads of the same unchanged value before a poll counts as a spin.
constexpr int spinClockReads = 2;
constexpr int spinPortReads = 8;

bool hasEntry(const std::vector<std::string>& environment, std::string_view name) {
  return std::any_of(environment.begin(), environment.end(), [&](const std::string& entry) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
  });
}

}  // namespace

Machine::Machine(host::Host& host, MachineConfig config)
    : host_(host), config_(std::move(config)), clock_(config_.timeOfDaySeconds) {
  bus_.claim(Vga::dacReadIndexPort, Vga::dacDataPort, vga_);
  bus_.claim(Vga::inputStatusPort, Vga::inputStatusPort, vga_);
  // Like a PC whose start-up file sets up its card, announce the card unless the user did.
  if (config_.card.present && !hasEntry(config_.environment, "BLASTER")) {
    char value[64];
    std::snprintf(value, sizeof value, "BLASTER=A%X I7 D%d T3", config_.card.basePort,
                  config_.card.dmaChannel);
    config_.environment.emplace_back(value);
  }
  clock_.updateBiosArea(memory_, clock_.ticksAt(0));
}

void Machine::service() {
  const double nowSeconds = now();
  host_.takeInput(input_);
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
  clock_.updateBiosArea(memory_, clock_.ticksAt(nowSeconds));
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

void Machine::idle(double untilSeconds, host::Wait why) {
  const bool waitsForInput = why == host::Wait::input || why == host::Wait::timed;
  presentIfChanged(waitsForInput);
  host_.wait(std::min(untilSeconds, nextDeviceEvent()), why);
  service();
}

void Machine::addEventSource(std::function<std::optional<double>()> nextEventAt) {
  eventSources_.push_back(std::move(nextEventAt));
}

void Machine::waitForKey() {
  lastPoll_ = LastPoll::none;
  idle(now() + keyWaitSeconds, host::Wait::input);
}

void Machine::noteClockRead(int64_t ticksRead) {
  samePolls_ = lastPoll_ == LastPoll::clock && ticksRead == lastTicksRead_ ? samePolls_ + 1 : 0;
  lastPoll_ = LastPoll::clock;
  lastTicksRead_ = ticksRead;
  // The reading cannot change before the next tick.
  if (samePolls_ >= spinClockReads) idle(clock_.hostTimeOfTick(ticksRead + 1), host::Wait::clock);
}

void Machine::notePortRead(uint16_t port, uint8_t value) {
  const bool same = lastPoll_ == LastPoll::port && port == lastPort_ && value == lastPortValue_;
  samePolls_ = same ? samePolls_ + 1 : 0;
  lastPoll_ = LastPoll::port;
  lastPort_ = port;
  lastPortValue_ = value;
  if (samePolls_ >= spinPortReads) {
    samePolls_ = 0;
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

void Machine::noteText(int row, int column, int colour, std::string_view cp437Text) {
  host_.textPrinted(row, column, colour, cp437Text);
}

}  // namespace machine
