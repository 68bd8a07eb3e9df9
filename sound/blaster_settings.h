// The sound card's port and DMA channel, read from the BLASTER environment variable.
#pragma once

#include <cstdint>

// The DSP's base port, or the settings' code of 0 or less; set anew before every sound.
extern int16_t sbBasePort;
// The DMA channel as the "D" field gave it, stored before its range is tested.
extern int16_t sbDmaChannel;

// The base port from the "A" field (1 to 4095), or 0 (no variable or no port), -1 (port CB
// hexadecimal) or -2 (a channel outside 0 to 7); sets sbDmaChannel when the port was good.
int16_t readBlasterSettings();
