// A C stream opened by its path's bytes.
#include "platform/path_file.h"

std::FILE* openPathFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}
