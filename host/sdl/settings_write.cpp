// Writes the settings file whole: a temporary file beside it, synced to the disk, renamed over it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "host/sdl/settings_file.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// Writes all of `text` to `fd`; false with errno set if it cannot.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself last through a crash; the file is whole either way, so a directory
// that cannot be synced is no failure.
void syncDirectory(const fs::path& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> writeSettingsFile(const fs::path& path, const PlayerSettings& settings) {
  auto failed = [&](const std::string& why) {
    return path.string() + ": cannot be written: " + why;
  };
  std::error_code error;
  // A settings file that is a link (kept with the player's other dotfiles) is written where it
  // points, so that the link stays.
  fs::path target = path;
  if (fs::is_symlink(path, error)) {
    const fs::path pointedTo = fs::canonical(path, error);
    if (!error) target = pointedTo;
  }
  const fs::path directory = target.parent_path();
  if (!directory.empty()) {
    fs::create_directories(directory, error);
    if (error) return failed(error.message());
  }
  // The process's own name, so two games never write one temporary file; the mode gives the
  // player's umask its say, as any new file of theirs.
  const fs::path temporary = target.string() + ".tmp-" + std::to_string(getpid());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return failed(std::strerror(errno));
  bool done = writeAll(fd, settingsText(settings)) && ::fsync(fd) == 0;
  int why = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    why = errno;
  }
  if (done && ::rename(temporary.c_str(), target.c_str()) != 0) {
    done = false;
    why = errno;
  }
  if (!done) {
    ::unlink(temporary.c_str());
    return failed(std::strerror(why));
  }
  syncDirectory(directory);
  return std::nullopt;
}

}  // namespace host::sdl
