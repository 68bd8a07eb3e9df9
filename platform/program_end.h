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

// Prints `message` with a line end at the text cursor (and on standard error), then ends the
// program with exit status 0, as the sound driver does when the card cannot be used.
[[noreturn]] void endProgramWithMessage(std::string_view message);
