// Fuzzes the WAV header reader with any file as the sound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/file_machine.h"
#include "platform/program_end.h"
#include "sound/wave_header.h"

namespace {

constexpr const char* soundName = "fuzz.wav";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::FileMachine& machine = fuzz_support::fileMachine();
  machine.startInput(soundName, data, size);
  try {
    readWaveHeader(soundName);
  } catch (const ProgramEnd& end) {
    // Reads past the end give zeros, so no file should end the program.
    machine.closeFiles();
    std::fprintf(stderr, "readWaveHeader ended the program: %s\n", end.message.c_str());
    std::abort();
  }
  return 0;
}
