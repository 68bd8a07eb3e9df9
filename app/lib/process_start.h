// What the start of the process differs in between platforms: its arguments, its streams, and
// where its executable is.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The command line's arguments after the program's name, in UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Readies the process's standard streams and signals before anything is read or written.
void prepareProcess();

// The running executable's path; empty if the system does not tell.
std::filesystem::path executablePath();
