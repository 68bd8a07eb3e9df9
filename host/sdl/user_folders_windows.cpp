// The user's folders on Windows: the profile and the roaming application data, as the shell
// names them, unless XDG_CONFIG_HOME names a configuration folder of its own.
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <memory>

#include "host/sdl/user_folders.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// The shell's folder `id`, none if it names none.
std::optional<fs::path> knownFolder(const KNOWNFOLDERID& id) {
  wchar_t* found = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> held(found, CoTaskMemFree);
  if (FAILED(result) || !found) return std::nullopt;
  return fs::path(found);
}

}  // namespace

std::optional<fs::path> homeFolder() {
  return knownFolder(FOLDERID_Profile);
}

std::optional<fs::path> configFolder() {
  // A developer's or a test's own folder, which Wine passes on where it replaces %APPDATA%.
  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  if (xdgConfigHome && absolutePath(xdgConfigHome)) return fs::path(xdgConfigHome);
  return knownFolder(FOLDERID_RoamingAppData);
}

std::string_view ownFolderName() {
  return "Kopflos";
}

}  // namespace host::sdl
