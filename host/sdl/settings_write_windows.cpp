// The settings file's write on Windows: the game's writers take turns through a named mutex, and
// the file is committed to the disk before MoveFileExW puts it in place of the old one.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "host/sdl/settings_replace.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another window's write to end.
constexpr DWORD lockWaitMs = 500;

WriteTarget refused(std::string why) {
  return {{}, std::move(why)};
}

// Writes all of `text` to `fd`; false with errno set if it cannot.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const int written = ::_write(fd, text.data(), static_cast<unsigned>(text.size()));
    if (written < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Windows' message for the last error of this thread.
std::string lastErrorText() {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = length ? std::wstring(text, length) : L"error";
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.')) {
    wide.pop_back();
  }
  const std::u8string narrow = fs::path(wide).u8string();
  return std::string(narrow.begin(), narrow.end());
}

}  // namespace

WriteTarget writeTarget(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return {path, ""};
  if (!fs::is_regular_file(status)) return refused("not a regular file");
  return {path, ""};
}

FolderLock::FolderLock(const fs::path&) {
  // One user's settings file is one file, so one name serves every folder.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\kopflos-settings-write");
  if (!mutex) return;
  const DWORD waited = WaitForSingleObject(mutex, lockWaitMs);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FolderLock::~FolderLock() {
  if (handle_ == -1) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

long ownProcessNumber() {
  return static_cast<long>(GetCurrentProcessId());
}

bool processHasEnded(long number) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(number));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

std::optional<std::string> replaceWhole(const fs::path& target, const std::string& text) {
  const fs::path temporary = temporaryOf(target, ownProcessNumber());
  const int fd =
      ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
  if (fd < 0) return std::strerror(errno);
  bool done = writeAll(fd, text) && ::_commit(fd) == 0;
  const int why = errno;
  if (::_close(fd) != 0 && done) return std::strerror(errno);
  if (!done) {
    ::_wunlink(temporary.c_str());
    return std::strerror(why);
  }
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    std::string failure = lastErrorText();
    ::_wunlink(temporary.c_str());
    return failure;
  }
  return std::nullopt;
}

}  // namespace host::sdl
