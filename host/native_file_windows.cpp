// Files opened by their paths' wide characters, as Windows names them.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "host/native_file.h"

namespace host {

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
  // N: not inherited by a child.
  const std::string narrow = std::string(mode) + "N";
  return ::_wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}

int openForReading(const std::filesystem::path& path) {
  return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int createNewFile(const std::filesystem::path& path) {
  const int made = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
  if (made < 0) return errno;
  ::_close(made);
  return 0;
}

}  // namespace host
