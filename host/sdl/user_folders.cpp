// The rule both platforms share: which settings name a configuration folder.
#include "host/sdl/user_folders.h"

namespace host::sdl {

namespace fs = std::filesystem;

bool absolutePath(std::string_view path) {
  return fs::path(path).is_absolute();
}

std::optional<fs::path> configFolder(std::string_view xdgConfigHome, std::string_view home) {
  if (absolutePath(xdgConfigHome)) return fs::path(xdgConfigHome);
  if (absolutePath(home)) return fs::path(home) / ".config";
  return std::nullopt;
}

}  // namespace host::sdl
