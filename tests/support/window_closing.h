// Closes a program's window from outside, as its close button does: through the X server with
// xdotool, or on Windows with WM_CLOSE to the process's top-level windows.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include "testkit/virtual_display.h"
#endif

namespace testing_support {

#ifdef _WIN32
// Asks each visible top-level window of process `id` to close; false when it has none.
inline bool closeWindowsOf(int id, const std::string& /*display: the desktop's own*/) {
  struct Search {
    DWORD id;
    int asked;
  } search{static_cast<DWORD>(id), 0};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* found = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == found->id && IsWindowVisible(window)) {
          PostMessageW(window, WM_CLOSE, 0, 0);
          ++found->asked;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.asked > 0;
}
#else
// Asks each visible window of process `id` on X display `display` to close (xdotool's
// windowclose); false when it has none.
inline bool closeWindowsOf(int id, const std::string& display) {
  std::istringstream windows(
      outputOn(display, "xdotool search --onlyvisible --pid " + std::to_string(id)));
  bool asked = false;
  for (std::string window; windows >> window;) {
    outputOn(display, "xdotool windowclose " + window);
    asked = true;
  }
  return asked;
}
#endif

}  // namespace testing_support
