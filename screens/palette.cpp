// Palette save and restore through the VGA DAC ports.
#include "screens/palette.h"

#include <cmath>

#include "platform/services.h"

namespace {

constexpr int dacReadIndexPort = 0x3C7;
constexpr int dacWriteIndexPort = 0x3C8;
constexpr int dacDataPort = 0x3C9;
constexpr int entryCount = 256;

}  // namespace

SavedPalette savedPalette;

void savePalette() {
  // The index is set for every entry rather than left to the DAC's own step.
  for (int entry = 0; entry < entryCount; ++entry) {
    outPort(dacReadIndexPort, entry);
    savedPalette.red[entry] = static_cast<float>(inPort(dacDataPort));
    savedPalette.green[entry] = static_cast<float>(inPort(dacDataPort));
    savedPalette.blue[entry] = static_cast<float>(inPort(dacDataPort));
  }
}

// Halves go to the even neighbour, as every rounding of the program does; the kept values are
// whole numbers anyway.
void restorePalette() {
  for (int entry = 0; entry < entryCount; ++entry) {
    outPort(dacWriteIndexPort, entry);
    outPort(dacDataPort, static_cast<int>(std::nearbyint(savedPalette.red[entry])));
    outPort(dacDataPort, static_cast<int>(std::nearbyint(savedPalette.green[entry])));
    outPort(dacDataPort, static_cast<int>(std::nearbyint(savedPalette.blue[entry])));
  }
}
