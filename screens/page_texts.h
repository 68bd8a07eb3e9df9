// The fixed texts of the menu's information pages, row by row from the top.
#pragma once

#include <string>
#include <vector>

// The story page (80 columns): title, the 15 story lines and the prompt; "" is an empty row.
std::vector<std::string> storyPageRows();
// The controls page (80 columns): title, keys, tips and the prompt; "" is an empty row.
std::vector<std::string> controlsPageRows();
// The credits page (40 columns): title, the six thanks entries and the prompt; "" is an empty row.
std::vector<std::string> creditsPageRows();
