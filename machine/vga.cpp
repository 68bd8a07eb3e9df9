// The VGA's pixel memory, mode changes, DAC ports and retrace status.
#include "machine/vga.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace machine {

// Drawing calls store colour numbers in one byte array, while port writes and mode changes edit
// the DAC table; both raise one shared changed flag, which takeChanged hands over and clears.
// Colours are resolved only in paletteRgb, so a palette change recolours the screen without
// touching a pixel. The retrace status is computed from the time last given to setTime, so that
// must keep moving for a loop polling the port to see it change.
Vga::Vga() {
  constexpr std::array<uint8_t, 16> standardAttributes = {0,  1,  2,  3,  4,  5,  20, 7,
                                                          56, 57, 58, 59, 60, 61, 62, 63};
  attribute_ = standardAttributes;
  const auto ega = egaPalette64();
  std::copy(ega.begin(), ega.end(), dac_.begin());
}

void Vga::setMode(VideoMode mode) {
  mode_ = mode;
  width_ = mode == VideoMode::vga320x200 ? 320 : 640;
  height_ = mode == VideoMode::vga320x200 ? 200 : 480;
  pixels_.assign(static_cast<size_t>(width_ * height_), 0);
  // The 16-colour palette fills only entries 0 to 63, so clearing first leaves the rest black.
  dac_ = {};
  if (mode == VideoMode::vga320x200) {
    dac_ = standardPalette256();
  } else {
    const auto ega = egaPalette64();
    std::copy(ega.begin(), ega.end(), dac_.begin());
  }
  // A colour left half sent or half read is dropped here, but both DAC indexes keep their values.
  writeComponent_ = readComponent_ = 0;
  changed_ = true;
}

// The caller must keep x and y on the screen, as nothing is checked here. Storing an equal colour
// leaves the changed flag alone.
void Vga::setPixel(int x, int y, uint8_t colour) noexcept {
  if (mode_ != VideoMode::vga320x200) colour &= 0x0F;
  uint8_t& at = pixels_[static_cast<size_t>(y * width_ + x)];
  if (at != colour) {
    at = colour;
    changed_ = true;
  }
}

void Vga::setRow(int x, int y, std::span<const uint8_t> colours) noexcept {
  uint8_t* at = pixels_.data() + static_cast<size_t>(y * width_ + x);
  // Each colour needs masking to four bits here, so whole rows can be compared and copied only in
  // the 256-colour mode.
  if (mode_ != VideoMode::vga320x200) {
    for (const uint8_t colour : colours) setPixel(x++, y, colour);
    return;
  }
  if (std::memcmp(at, colours.data(), colours.size()) == 0) return;
  std::memcpy(at, colours.data(), colours.size());
  changed_ = true;
}

void Vga::fillColumn(int x, int top, int bottom, uint8_t colour) noexcept {
  if (mode_ != VideoMode::vga320x200) colour &= 0x0F;
  for (auto at = static_cast<size_t>(top * width_ + x); top <= bottom;
       ++top, at += static_cast<size_t>(width_)) {
    // The comparison must come before the store, which would hide the difference.
    changed_ = changed_ || pixels_[at] != colour;
    pixels_[at] = colour;
  }
}

void Vga::fill(uint8_t colour) {
  if (mode_ != VideoMode::vga320x200) colour &= 0x0F;
  std::fill(pixels_.begin(), pixels_.end(), colour);
  changed_ = true;
}

std::vector<uint8_t> Vga::paletteRgb() const {
  std::vector<uint8_t> rgb(256 * 3, 0);
  const int count = colourCount();
  for (int i = 0; i < count; ++i) {
    // In 16-colour modes the number goes through the attribute table first: colour 6 shows DAC
    // entry 20, a brown.
    const int entry = count == 16 ? attribute_[static_cast<size_t>(i)] : i;
    for (int c = 0; c < 3; ++c) {
      const int six = dac_[static_cast<size_t>(entry)][static_cast<size_t>(c)];
      // Repeating the top two bits below makes full scale reach 255: 63 gives 252 + 3, and 42
      // gives 168 + 2 = 170.
      rgb[static_cast<size_t>(i * 3 + c)] = static_cast<uint8_t>(six << 2 | six >> 4);
    }
  }
  return rgb;
}

bool Vga::takeChanged() {
  const bool was = changed_;
  changed_ = false;
  return was;
}

uint8_t Vga::readPort(uint16_t port) {
  switch (port) {
    case dacReadIndexPort:
      return readMode_ ? 0x03 : 0x00;
    case dacWriteIndexPort:
      return writeIndex_;
    case dacDataPort: {
      const uint8_t value = dac_[readIndex_][static_cast<size_t>(readComponent_)];
      if (++readComponent_ == 3) {
        readComponent_ = 0;
        // The 8-bit index wraps from 255 to 0.
        ++readIndex_;
      }
      return value;
    }
    case inputStatusPort: {
      // 70 frames a second; the retrace (bit 3) takes the last 5 % of each frame.
      const double frame = timeSeconds_ * 70.0;
      const bool retrace = frame - std::floor(frame) >= 0.95;
      return retrace ? 0x09 : 0x00;
    }
    default:
      return 0xFF;
  }
}

void Vga::writePort(uint16_t port, uint8_t value) {
  switch (port) {
    case dacReadIndexPort:
      readIndex_ = value;
      readComponent_ = 0;
      readMode_ = true;
      break;
    case dacWriteIndexPort:
      writeIndex_ = value;
      writeComponent_ = 0;
      readMode_ = false;
      break;
    case dacDataPort:
      pendingWrite_[static_cast<size_t>(writeComponent_)] = value & 0x3F;
      if (++writeComponent_ == 3) {
        writeComponent_ = 0;
        // The entry changes only once all three components are in, so a partial write never shows.
        dac_[writeIndex_] = pendingWrite_;
        ++writeIndex_;
        changed_ = true;
      }
      break;
    default:
      break;
  }
}

}  // namespace machine
