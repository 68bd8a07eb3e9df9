// Runtime errors: the message where the program was printing, then the end of the program.
#include "platform/program_end.h"

#include <cstdio>

#include "platform/platform.h"
#include "platform/text_window.h"

void showEndMessage(std::string_view message) {
  std::fprintf(stderr, "kopflos: %.*s\n", static_cast<int>(message.size()), message.data());
  // Printed as the program prints any text, so it counts as the program's doing.
  noteProgramBusy();
  drawTextAtCursor(message, true);
}

void runtimeError(std::string_view message) {
  showEndMessage(message);
  throw ProgramEnd{1, std::string(message)};
}

void illegalFunctionCall() {
  runtimeError("Illegal function call");
}
