// Atomic file output for the asset generator.
#include "tools/make-assets/output_file.h"

#include <fstream>
#include <system_error>

namespace assetgen {

// Writes the bytes to a neighbouring file with .part added to its name, then renames that over the
// target, and removes it if writing or renaming fails.
void writeFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw OutputError("cannot create " + temporary.string());
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may only show here; the check has to
    // come after it.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw OutputError("cannot write " + temporary.string());
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // A separate code keeps the rename's error for the message.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw OutputError("cannot rename " + temporary.string() + " to " + path.string() + ": " +
                      error.message());
  }
}

}  // namespace assetgen
