// Reads a small regular file on Windows, where no FIFO stands in a folder to hold a read up.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "host/sdl/small_file.h"

namespace host::sdl {

SmallFileText readSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return {};
  if (!std::filesystem::is_regular_file(status)) return {std::nullopt, "not a regular file"};
  const std::string tooLarge = "larger than " + std::to_string(maxBytes / 1024) + " KiB";
  if (std::filesystem::file_size(path, error) > maxBytes) return {std::nullopt, tooLarge};
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, std::strerror(errno)};
  // Read to one byte past the limit: a file that grows while it is read is still caught.
  std::string text(maxBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return {std::nullopt, "read failed"};
  const auto got = static_cast<std::size_t>(file.gcount());
  if (got > maxBytes) return {std::nullopt, tooLarge};
  text.resize(got);
  return {std::move(text), ""};
}

}  // namespace host::sdl
