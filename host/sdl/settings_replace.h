// The platform's part of writing the settings file: where a write goes, the folder's lock, the
// writers' process numbers, and the atomic replace of the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::sdl {

// Between the file's name and the writer's process number in a temporary file's name.
constexpr std::string_view temporaryMark = ".tmp-";

// Where a write of the settings file goes, or why it goes nowhere.
struct WriteTarget {
  std::filesystem::path path;  // a regular file, or a missing one to be made
  std::string problem;         // empty when there is a path
};

// The regular file (or missing one that can be made) a write of `path` goes to: through its
// links where the platform has them.
WriteTarget writeTarget(const std::filesystem::path& path);

// Holds the lock on a folder while it lives, so that one window's read, change and write is not
// mixed with another's. A lock not had soon is done without: the file is whole either way.
class FolderLock {
 public:
  // Takes the lock on `folder`, waiting a little for another writer.
  explicit FolderLock(const std::filesystem::path& folder);
  // Lets go of the lock.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  std::intptr_t handle_ = -1;  // the platform's handle of what is locked, -1 for none
};

// This process's number, which names its temporary files.
long ownProcessNumber();

// Whether the process numbered `number` has ended (not merely one of another user's).
bool processHasEnded(long number);

// Puts `text` in place of `target` whole, through a temporary file of this process beside it
// made durable before it is renamed over the target; why not, if it could not.
std::optional<std::string> replaceWhole(const std::filesystem::path& target,
                                        const std::string& text);

// The temporary file a write of `target` by process `number` uses.
std::filesystem::path temporaryOf(const std::filesystem::path& target, long number);

}  // namespace host::sdl
