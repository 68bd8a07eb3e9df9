// Fuzzes the PCX loader with any file as the picture, drawn on the 320x200 screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/file_machine.h"
#include "platform/program_end.h"
#include "screens/pcx.h"

namespace {

constexpr const char* pictureName = "fuzz.pcx";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::FileMachine& machine = fuzz_support::fileMachine();
  machine.startInput(pictureName, data, size);
  try {
    loadPcx(pictureName);
  } catch (const ProgramEnd& end) {
    machine.closeFiles();
    // A file shorter than its palette reads before its start; any other runtime error is new.
    if (end.message != "Bad record number") {
      std::fprintf(stderr, "loadPcx ended the program: %s\n", end.message.c_str());
      std::abort();
    }
  }
  return 0;
}
