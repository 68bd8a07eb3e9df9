// Writing a generated asset to disk without leaving a half-written file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace assetgen {

// A file that could not be written; the message names the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to `path` through a temporary file that is renamed at the end, so a failed run
// keeps the previous file intact; throws OutputError on any failure.
void writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace assetgen
