// The one saved copy of the VGA palette.
#pragma once

#include <array>

// The DAC entries 0..255 as 6-bit components, kept as single-precision numbers.
struct SavedPalette {
  std::array<float, 256> red{};
  std::array<float, 256> green{};
  std::array<float, 256> blue{};
};

// The copy taken at start-up in the mode's default colours; all 0 until savePalette runs.
extern SavedPalette savedPalette;

// Reads all 256 DAC entries into the saved copy.
void savePalette();
// Writes the saved copy back to the DAC.
void restorePalette();
