// Screen modes and clearing the screen.
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/program_end.h"
#include "platform/screen.h"

void setScreenMode(int mode) {
  noteProgramBusy();
  machine::VideoMode wanted = machine::VideoMode::text;
  switch (mode) {
    case 12:
      wanted = machine::VideoMode::vga640x480;
      break;
    case 13:
      wanted = machine::VideoMode::vga320x200;
      break;
    default:
      illegalFunctionCall();
  }
  machine::Vga& vga = theMachine().vga();
  // Asking for the mode already set keeps the screen, the colour and the cursor as they are.
  if (vga.mode() == wanted) return;
  vga.setMode(wanted);
  platformState().text = TextState{};
}

void clearScreen() {
  noteProgramBusy();
  theMachine().vga().fill(0);
  TextState& text = platformState().text;
  text.row = 1;
  text.column = 1;
}
