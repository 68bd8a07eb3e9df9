// The home and configuration folders from the environment and the password database.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/sdl/user_folders.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

std::string passwordDatabaseHome() {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system states no size, and 16384 bytes are used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return "";
  }
  // Copied into the returned string, because pw_dir points into buffer, which ends with this
  // function.
  return found->pw_dir;
}

}  // namespace

std::optional<fs::path> homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && absolutePath(home)) return fs::path(home);
  const std::string fromDatabase = passwordDatabaseHome();
  if (absolutePath(fromDatabase)) return fs::path(fromDatabase);
  return std::nullopt;
}

std::optional<fs::path> configFolder() {
  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  const std::optional<fs::path> home = homeFolder();
  // An unset variable or missing home becomes an empty string, which is not absolute, so the
  // two-argument overload passes over it.
  return configFolder(xdgConfigHome ? xdgConfigHome : "", home ? home->string() : "");
}

std::string_view ownFolderName() {
  return "kopflos";
}

}  // namespace host::sdl
