// Writes the settings file whole: through its links to a regular file only, as a temporary file
// beside it, synced to the disk and renamed over it, with a change merged into the file as it is.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/sdl/settings_file.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on the links in one path.
constexpr int maxLinkHops = 40;
// How long a write waits for another window's write in the same folder to end.
constexpr int lockAttempts = 50;
constexpr useconds_t lockRetryMicroseconds = 10'000;
// Between the file's name and the writer's process number in a temporary file's name.
constexpr std::string_view temporaryMark = ".tmp-";

// Where a write of the settings file goes, or why it goes nowhere.
struct WriteTarget {
  fs::path path;        // a regular file, or a missing one to be made
  std::string problem;  // empty when there is a path
};

WriteTarget refused(std::string why) {
  return {{}, std::move(why)};
}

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

// Holds the lock on a folder while it lives, so that one window's read, change and write is not
// mixed with another's. A lock not had soon is done without: the file is whole either way.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    for (int attempt = 1; attempt < lockAttempts && ::flock(fd_, LOCK_EX | LOCK_NB) != 0;
         ++attempt) {
      ::usleep(lockRetryMicroseconds);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The temporary file a write of `target` by process `pid` uses.
fs::path temporaryOf(const fs::path& target, pid_t pid) {
  return target.string() + std::string(temporaryMark) + std::to_string(pid);
}

// The process number a temporary file's name ends with, written as the writer writes it.
std::optional<pid_t> processNumber(std::string_view digits) {
  if (digits.empty() || digits.front() < '1' || digits.front() > '9') return std::nullopt;
  long number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (error != std::errc() || stop != end || number > INT_MAX) return std::nullopt;
  return static_cast<pid_t>(number);
}

// Removes the temporary files of `target` whose writers have ended.
void removeDeadWritersFiles(const fs::path& target) {
  const std::string stem = target.filename().string() + std::string(temporaryMark);
  std::error_code error;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (auto entry = fs::directory_iterator(folder, error); !error && entry != fs::end(entry);
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.starts_with(stem)) continue;
    const std::optional<pid_t> pid = processNumber(std::string_view(name).substr(stem.size()));
    std::error_code typeError;
    if (!pid || !fs::is_regular_file(entry->symlink_status(typeError))) continue;
    // A writer that still runs, or one of another user's, keeps its file.
    if (::kill(*pid, 0) == -1 && errno == ESRCH) {
      std::error_code removeError;
      fs::remove(entry->path(), removeError);
    }
  }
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

// The target of a write of `path`, its folder made if need be.
WriteTarget preparedTarget(const fs::path& path) {
  WriteTarget target = writeTarget(path);
  const fs::path directory = target.path.parent_path();
  if (target.problem.empty() && !directory.empty()) {
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) return refused(error.message());
  }
  return target;
}

// Puts `text` in place of `target` whole; why not, if it could not.
std::optional<std::string> replaceWhole(const fs::path& target, const std::string& text) {
  // The process's own name, so two games never write one temporary file; the mode gives the
  // player's umask its say, as any new file of theirs.
  const fs::path temporary = temporaryOf(target, getpid());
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

std::string cannotWrite(const fs::path& path, const std::string& why) {
  return path.string() + ": cannot be written: " + why;
}

}  // namespace

std::optional<std::string> writeSettingsFile(const fs::path& path, const PlayerSettings& settings) {
  const WriteTarget target = preparedTarget(path);
  if (!target.problem.empty()) return cannotWrite(path, target.problem);
  const FolderLock lock(target.path.parent_path());
  if (auto failure = replaceWhole(target.path, settingsText(settings))) {
    return cannotWrite(path, *failure);
  }
  return std::nullopt;
}

std::optional<std::string> updateSettingsFile(const fs::path& path, const PlayerSettings& before,
                                              const PlayerSettings& after) {
  const WriteTarget target = preparedTarget(path);
  if (!target.problem.empty()) return cannotWrite(path, target.problem);
  const FolderLock lock(target.path.parent_path());
  removeDeadWritersFiles(target.path);
  // Its lines were named as the window opened; a file that cannot be read is not replaced blind.
  const LoadedSettings now = readSettingsFile(target.path);
  if (now.unreadable) return cannotWrite(path, "it cannot be read: " + *now.unreadable);
  const PlayerSettings merged = withChanges(now.settings, before, after);
  const std::string text = settingsText(merged);
  if (text == settingsText(now.settings)) return std::nullopt;
  if (auto failure = replaceWhole(target.path, text)) return cannotWrite(path, *failure);
  return std::nullopt;
}

void removeStaleTemporaries(const fs::path& path) {
  const WriteTarget target = writeTarget(path);
  if (target.problem.empty()) removeDeadWritersFiles(target.path);
}

}  // namespace host::sdl
