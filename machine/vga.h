// The VGA: pixel memory of the two graphics modes, the DAC with its ports, and the retrace status.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/io_bus.h"

namespace machine {

// Screen modes the VGA BIOS can set.
enum class VideoMode : uint8_t {
  text = 0x03,        // the mode DOS starts in; nothing is drawn in it
  vga640x480 = 0x12,  // 16 colours in four planes, 8x16 text cells
  vga320x200 = 0x13,  // 256 colours, 8x8 text cells
};

// The display adapter: one byte a pixel holding its colour number.
class Vga : public PortDevice {
 public:
  static constexpr uint16_t dacReadIndexPort = 0x3C7;
  static constexpr uint16_t dacWriteIndexPort = 0x3C8;
  static constexpr uint16_t dacDataPort = 0x3C9;
  static constexpr uint16_t inputStatusPort = 0x3DA;

  Vga();

  // Sets a mode as the BIOS does: clears the screen and loads the mode's standard palette.
  void setMode(VideoMode mode);
  VideoMode mode() const { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Colours a pixel can take: 16 or 256.
  int colourCount() const { return mode_ == VideoMode::vga320x200 ? 256 : 16; }

  // The colour number at a pixel on the screen.
  uint8_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  // Sets a pixel on the screen; the colour keeps only the bits the mode has. The writers throw
  // nothing, so the page's build calls them directly, not through its exception trampoline.
  void setPixel(int x, int y, uint8_t colour) noexcept;
  // Sets the pixels of row `y` from column `x` on to `colours`, as setPixel would one by one.
  void setRow(int x, int y, std::span<const uint8_t> colours) noexcept;
  // Sets the pixels of column `x` from row `top` to row `bottom` (both on the screen).
  void fillColumn(int x, int top, int bottom, uint8_t colour) noexcept;
  // Sets every pixel to `colour`.
  void fill(uint8_t colour);
  // All pixels, row by row.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // The DAC entry `index` as three 6-bit components.
  std::array<uint8_t, 3> dacEntry(int index) const { return dac_[static_cast<size_t>(index)]; }
  // The colour each colour number shows, 8 bits a component, 256 entries of red, green, blue.
  std::vector<uint8_t> paletteRgb() const;

  // Whether the screen or the palette changed since the last call.
  bool takeChanged();
  // The host time the retrace status is read against.
  void setTime(double hostSeconds) { timeSeconds_ = hostSeconds; }

  uint8_t readPort(uint16_t port) override;
  void writePort(uint16_t port, uint8_t value) override;

 private:
  VideoMode mode_ = VideoMode::text;
  int width_ = 640;
  int height_ = 480;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(640 * 480);
  std::array<std::array<uint8_t, 3>, 256> dac_{};
  std::array<uint8_t, 16> attribute_{};  // colour number to DAC entry in the 16-colour mode
  uint8_t writeIndex_ = 0;
  uint8_t readIndex_ = 0;
  int writeComponent_ = 0;
  int readComponent_ = 0;
  std::array<uint8_t, 3> pendingWrite_{};
  bool readMode_ = false;
  bool changed_ = true;
  double timeSeconds_ = 0;
};

// The standard 256-colour palette of mode 13h, 6-bit components.
std::array<std::array<uint8_t, 3>, 256> standardPalette256();
// The 64 colours of the EGA palette the 16-colour mode loads into DAC entries 0 to 63.
std::array<std::array<uint8_t, 3>, 64> egaPalette64();

}  // namespace machine
