// The program's own end, with or without a message: every file closed, exit status 0.
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/services.h"

void endProgram() {
  closeAllFiles();
  throw ProgramEnd{0, {}};
}

void endProgramWithMessage(std::string_view message) {
  showEndMessage(message);
  closeAllFiles();
  throw ProgramEnd{0, std::string(message)};
}
