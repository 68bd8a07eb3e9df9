// A C stream opened by its path's wide characters.
#include <string>

#include "platform/path_file.h"

std::FILE* openPathFile(const std::filesystem::path& path, const char* mode) {
  const std::string narrow(mode);
  return ::_wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}
