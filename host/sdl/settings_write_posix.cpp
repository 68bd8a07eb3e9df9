// The settings file's write on Linux: through its links to a regular file only, the folder
// locked with flock, and the file synced to the disk before it is renamed over the old one.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "host/sdl/settings_replace.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on the links in one path.
constexpr int maxLinkHops = 40;
// How long a write waits for another window's write in the same folder to end.
constexpr int lockAttempts = 50;
constexpr useconds_t lockRetryMicroseconds = 10'000;

WriteTarget refused(std::string why) {
  return {{}, std::move(why)};
}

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

// The end of the chain of links at `path`, if it is a regular file or a missing one that can be
// made.
WriteTarget writeTarget(const fs::path& path) {
  fs::path at = path;
  for (int hop = 0;; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno != ENOENT) return refused(std::strerror(errno));
      // The settings file itself is made with its folders; a link's missing end only in a
      // folder that is there, as the player's own files are not for us to lay out.
      std::error_code error;
      const fs::path folder = at.parent_path().empty() ? fs::path(".") : at.parent_path();
      if (hop == 0 || fs::is_directory(folder, error)) return {at, ""};
      return refused("it links to '" + at.string() + "', whose folder does not exist");
    }
    if (S_ISREG(info.st_mode)) return {at, ""};
    if (!S_ISLNK(info.st_mode)) return refused("not a regular file");
    if (hop == maxLinkHops) return refused(std::strerror(ELOOP));
    std::error_code error;
    const fs::path next = fs::read_symlink(at, error);
    if (error) return refused(error.message());
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
}

FolderLock::FolderLock(const fs::path& folder)
    : handle_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (handle_ < 0) return;
  for (int attempt = 1;
       attempt < lockAttempts && ::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) != 0;
       ++attempt) {
    ::usleep(lockRetryMicroseconds);
  }
}

FolderLock::~FolderLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

long ownProcessNumber() {
  return ::getpid();
}

bool processHasEnded(long number) {
  return ::kill(static_cast<pid_t>(number), 0) == -1 && errno == ESRCH;
}

// Puts `text` in place of `target` whole; why not, if it could not.
std::optional<std::string> replaceWhole(const fs::path& target, const std::string& text) {
  // The process's own name, so two games never write one temporary file; the mode gives the
  // player's umask its say, as any new file of theirs.
  const fs::path temporary = temporaryOf(target, ownProcessNumber());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  bool done = writeAll(fd, text) && ::fsync(fd) == 0;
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
    return std::strerror(why);
  }
  syncDirectory(target.parent_path());
  return std::nullopt;
}

}  // namespace host::sdl
