// Under Wine the host's folders are on drive Z:, so its render nodes can be looked for as Linux's
// are.
#include <windows.h>

#include <filesystem>

#include "host/sdl/wine_gpu.h"

namespace host::sdl {

bool acceleratedMayBeHardware() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const bool underWine = ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  if (!underWine) return true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(L"Z:\\dev\\dri", error)) {
    if (entry.path().filename().wstring().starts_with(L"renderD")) return true;
  }
  return false;
}

}  // namespace host::sdl
