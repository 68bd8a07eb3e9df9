// Writes the settings file whole, as a temporary file beside it renamed over it, with a change
// merged into the file as it is.
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/sdl/settings_file.h"
#include "host/sdl/settings_replace.h"

namespace host::sdl {

namespace fs = std::filesystem;

fs::path temporaryOf(const fs::path& target, long number) {
  fs::path temporary = target;
  temporary += std::string(temporaryMark) + std::to_string(number);
  return temporary;
}

namespace {

WriteTarget refused(std::string why) {
  return {{}, std::move(why)};
}

// The process number a temporary file's name ends with, written as the writer writes it.
std::optional<long> processNumber(std::string_view digits) {
  if (digits.empty() || digits.front() < '1' || digits.front() > '9') return std::nullopt;
  long number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (error != std::errc() || stop != end || number > INT_MAX) return std::nullopt;
  return number;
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
    const std::optional<long> pid = processNumber(std::string_view(name).substr(stem.size()));
    std::error_code typeError;
    if (!pid || !fs::is_regular_file(entry->symlink_status(typeError))) continue;
    // A writer that still runs, or one of another user's, keeps its file.
    if (processHasEnded(*pid)) {
      std::error_code removeError;
      fs::remove(entry->path(), removeError);
    }
  }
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
