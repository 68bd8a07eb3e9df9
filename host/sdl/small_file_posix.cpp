// Reads a small regular file without blocking: the type is looked at before and after opening.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "host/sdl/small_file.h"

namespace host::sdl {
namespace {

// Closes the file it holds when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

SmallFileText cannotRead(std::string why) {
  return {std::nullopt, std::move(why)};
}

}  // namespace

SmallFileText readSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
  constexpr const char* notRegular = "not a regular file";
  struct stat info {};
  // A FIFO or a device is never opened: opening one may wait, or do something of its own.
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return cannotRead(std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return cannotRead(notRegular);
  // Without waiting even if another program put something else in its place since.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd() < 0) {
    if (errno == ENOENT) return {};
    return cannotRead(std::strerror(errno));
  }
  if (::fstat(file.fd(), &info) != 0) return cannotRead(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return cannotRead(notRegular);
  const std::string tooLarge = "larger than " + std::to_string(maxBytes / 1024) + " KiB";
  if (static_cast<std::size_t>(info.st_size) > maxBytes) return cannotRead(tooLarge);
  // Read to one byte past the limit: a file that grows while it is read is still caught.
  std::string text(maxBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t read = ::read(file.fd(), text.data() + got, text.size() - got);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return cannotRead(std::strerror(errno));
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  if (got > maxBytes) return cannotRead(tooLarge);
  text.resize(got);
  return {std::move(text), ""};
}

}  // namespace host::sdl
