// The start of the process on Windows: its wide command line in UTF-8, the console of the one
// who started it, and byte-exact standard streams.
#include <fcntl.h>
#include <io.h>
#include <windows.h>  // CommandLineToArgvW too

#include <cstdio>
#include <memory>

#include "app/lib/process_start.h"
#include "host/native_file.h"

namespace {

// Whether the standard handle `which` leads somewhere: a file, a pipe or a console given.
bool handleGiven(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

std::vector<std::string> commandLineArguments(int, char**) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
  std::vector<std::string> arguments;
  for (int at = 1; wide && at < count; ++at) {
    arguments.push_back(host::utf8Of(std::filesystem::path(wide.get()[at])));
  }
  return arguments;
}

void prepareProcess() {
  // A program of the GUI subsystem has no console of its own: started from one, its messages go
  // there, but a stream the starter redirected to a file or pipe stays where it was sent.
  const bool outputGiven = handleGiven(STD_OUTPUT_HANDLE);
  const bool errorsGiven = handleGiven(STD_ERROR_HANDLE);
  if ((!outputGiven || !errorsGiven) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!outputGiven) std::freopen("CONOUT$", "w", stdout);
    if (!errorsGiven) std::freopen("CONOUT$", "w", stderr);
  }
  // Transcripts are bytes: a line ends in \n, as it does everywhere else.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // Messages are seen as they are written, as on other systems: Wine's C runtime buffers a
  // standard error that leads to a file.
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

std::filesystem::path executablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}
