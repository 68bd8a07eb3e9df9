// Where the window's screenshots go on Windows: Kopflos in the shell's Pictures folder.
#include <shlobj.h>
#include <windows.h>

#include <memory>

#include "host/sdl/screenshot.h"

namespace host::sdl {

ScreenshotFolder screenshotFolder() {
  ScreenshotFolder found;
  wchar_t* pictures = nullptr;
  const HRESULT result =
      SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &pictures);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> held(pictures, CoTaskMemFree);
  if (SUCCEEDED(result) && pictures) {
    found.path = std::filesystem::path(pictures) / "Kopflos";
  } else {
    found.warnings.push_back("kopflos: screenshot not saved: Windows names no Pictures folder");
  }
  return found;
}

}  // namespace host::sdl
