// How the program ends: by itself or through a runtime error, unwinding to main.
#pragma once

#include <string>
#include <string_view>

// Thrown to end the program; main closes everything and exits with `exitStatus`.
struct ProgramEnd {
  int exitStatus = 0;
  std::string message;  // the runtime error's message, empty when the program ended itself
};

// Ends the program with a runtime error: the message at the text cursor and on standard error.
[[noreturn]] void runtimeError(std::string_view message);

// Ends the program with "Illegal function call".
[[noreturn]] void illegalFunctionCall();

// Shows a message the program ends with: on standard error, then at the text cursor with a line
// end. Every end with a message prints it through here.
void showEndMessage(std::string_view message);
