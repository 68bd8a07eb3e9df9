// Runtime errors: the message where the program was printing, then the end of the program.
#include "platform/program_end.h"

#include <cstdio>

#include "platform/files.h"
#include "platform/text.h"

void runtimeError(std::string_view message) {
  std::fprintf(stderr, "kopflos: %.*s\n", static_cast<int>(message.size()), message.data());
  printText(message, true);
  throw ProgramEnd{1, std::string(message)};
}

void illegalFunctionCall() {
  runtimeError("Illegal function call");
}

void endProgramWithMessage(std::string_view message) {
  std::fprintf(stderr, "kopflos: %.*s\n", static_cast<int>(message.size()), message.data());
  printText(message, true);
  closeAllFiles();
  throw ProgramEnd{0, std::string(message)};
}
