// The fuzz targets' shared machine and its temporary current directory.
#include "fuzz/file_machine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "host/file_closer.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace fuzz_support {
namespace {

[[noreturn]] void failSetUp(const std::string& what) {
  std::fprintf(stderr, "fuzz set-up failed: %s\n", what.c_str());
  std::abort();
}

machine::MachineConfig configIn(const std::filesystem::path& directory) {
  machine::MachineConfig config;
  config.currentDirectory = directory;
  // No card: nothing of the sound card's is needed, and it would add a BLASTER entry.
  config.card.present = false;
  return config;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  // Under TMPDIR like any temporary file; bench/fuzz points it at memory, since the file is
  // rewritten for every input and on a disk each rewrite is flushed when the file is closed.
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "kopflos-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    failSetUp("cannot make a directory in " + base.string());
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

FileMachine::FileMachine() : machine_(host_, host_, configIn(directory_.path())) {
  attachMachine(machine_);
  setScreenMode(13);
}

FileMachine::~FileMachine() {
  detachMachine();
}

void FileMachine::startInput(std::string_view name, const uint8_t* data, size_t sizeBytes) {
  clearScreen();
  const std::filesystem::path path = directory_.path() / std::string(name);
  std::unique_ptr<std::FILE, host::FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) failSetUp("cannot write " + path.string());
  if (sizeBytes > 0 && std::fwrite(data, 1, sizeBytes, file.get()) != sizeBytes) {
    failSetUp("cannot write " + path.string());
  }
}

void FileMachine::closeFiles() {
  closeAllFiles();
}

FileMachine& fileMachine() {
  static FileMachine instance;
  return instance;
}

}  // namespace fuzz_support
