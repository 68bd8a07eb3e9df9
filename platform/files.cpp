// Files by number in the machine's current directory, as DOS opens them for binary access.
#include "platform/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "machine/machine.h"
#include "platform/path_file.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/program_end.h"

namespace {

namespace fs = std::filesystem;

std::array<OpenFile, highestFileNumber + 1>& openFiles() {
  return platformState().files;
}

OpenFile& fileNumbered(int number) {
  if (number < 1 || number > highestFileNumber ||
      !openFiles()[static_cast<size_t>(number)].handle) {
    runtimeError("Bad file name or number");
  }
  return openFiles()[static_cast<size_t>(number)];
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// DOS does not mind letter case: find the directory entry whose name matches regardless of it.
fs::path findIgnoringCase(const fs::path& directory, const std::string& name) {
  std::error_code error;
  const std::string wanted = lowerCase(name);
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (lowerCase(entry.path().filename().string()) == wanted) return entry.path();
  }
  return directory / name;
}

}  // namespace

int freeFileNumber() {
  noteProgramBusy();
  for (int number = 1; number <= highestFileNumber; ++number) {
    if (!openFiles()[static_cast<size_t>(number)].handle) return number;
  }
  runtimeError("Too many files");
}

void openFile(std::string_view name, int number) {
  noteProgramBusy();
  if (number < 1 || number > highestFileNumber) runtimeError("Bad file name or number");
  if (openFiles()[static_cast<size_t>(number)].handle) runtimeError("File already open");
  const fs::path relative{std::string(name)};
  if (name.empty() || relative.filename().empty()) runtimeError("Bad file name");
  fs::path directory = theMachine().currentDirectory() / relative.parent_path();
  std::error_code error;
  if (!fs::is_directory(directory, error)) runtimeError("Path not found");
  const fs::path path = findIgnoringCase(directory, relative.filename().string());
  // A folder or a device under the name (a FIFO would block the open, /dev/zero reads for ever)
  // was opened like a file; DOS refuses to open anything but a file.
  const fs::file_status status = fs::status(path, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) runtimeError("Path/File access error");
  // A file the user may not write is opened for reading alone; only a missing one is created,
  // never an existing one truncated. On a read-only drive (the installed game's data, which
  // even root must not change) a missing file is an empty one that is not kept, so the program
  // meets it as it would anywhere else.
  const bool readOnly = theMachine().driveReadOnly();
  std::FILE* file = nullptr;
  if (exists) {
    file = openPathFile(path, readOnly ? "rb" : "r+b");
    if (!file) file = openPathFile(path, "rb");
  } else {
    file = readOnly ? std::tmpfile() : openPathFile(path, "w+b");
  }
  if (!file) runtimeError("Path/File access error");
  std::unique_ptr<std::FILE, host::FileCloser> handle(file);
  // What was opened may have been swapped for something else since it was looked at.
  struct stat opened {};
  if (fstat(fileno(file), &opened) != 0 || !S_ISREG(opened.st_mode)) {
    runtimeError("Path/File access error");
  }
  openFiles()[static_cast<size_t>(number)] = OpenFile{std::move(handle), 0};
}

void closeFile(int number) {
  noteProgramBusy();
  fileNumbered(number).handle.reset();
}

// Does not mark the program busy: it runs only as the program ends.
void closeAllFiles() {
  for (OpenFile& file : openFiles()) file.handle.reset();
}

int32_t fileLength(int number) {
  noteProgramBusy();
  std::FILE* file = fileNumbered(number).handle.get();
  if (std::fseek(file, 0, SEEK_END) != 0) runtimeError("Device I/O error");
  const long length = std::ftell(file);
  if (length < 0) runtimeError("Device I/O error");
  return static_cast<int32_t>(std::min<long>(length, INT32_MAX));
}

int32_t filePosition(int number) {
  noteProgramBusy();
  return fileNumbered(number).position;
}

void seekFile(int number, int32_t offset) {
  noteProgramBusy();
  OpenFile& file = fileNumbered(number);
  if (offset < 0) runtimeError("Bad record number");
  file.position = offset;
}

std::string readBytes(int number, int32_t count) {
  noteProgramBusy();
  OpenFile& file = fileNumbered(number);
  if (count < 0) illegalFunctionCall();
  std::string bytes(static_cast<size_t>(count), '\0');
  // Past the end of the file the bytes stay 0.
  if (count > 0 && std::fseek(file.handle.get(), file.position, SEEK_SET) == 0) {
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.handle.get());
    (void)got;
  }
  file.position =
      static_cast<int32_t>(std::min<int64_t>(int64_t{file.position} + count, INT32_MAX));
  return bytes;
}

std::string readBytesAt(int number, int32_t offset, int32_t count) {
  noteProgramBusy();
  seekFile(number, offset);
  return readBytes(number, count);
}
