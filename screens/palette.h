// The one saved copy of the VGA palette.
#pragma once

// Reads all 256 DAC entries into the saved copy.
void savePalette();
// Writes the saved copy back to the DAC.
void restorePalette();
