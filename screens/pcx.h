// The loader of full-screen 256-colour PCX pictures.
#pragma once

#include <string_view>

// Loads the picture's palette into the DAC and draws its pixels on the 320x200 screen.
void loadPcx(std::string_view fileName);
