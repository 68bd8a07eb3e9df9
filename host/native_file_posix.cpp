// Files opened by their paths' bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/native_file.h"

namespace host {

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

int openForReading(const std::filesystem::path& path) {
  // Setting O_CLOEXEC in the open itself leaves no gap for another thread's fork and exec.
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int createNewFile(const std::filesystem::path& path) {
  // O_EXCL makes check and creation one step, so two racing callers cannot both succeed; the umask
  // may narrow 0644.
  const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (made < 0) return errno;
  ::close(made);
  return 0;
}

}  // namespace host
