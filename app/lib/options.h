// The command line of kopflos: the machine's and the host's options (the program itself takes
// none).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/window_options.h"

// Everything the command line can set.
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scriptPath;  // key script file, or "-" for standard input
  std::string shotsDir;
  std::string transcriptPath;
  std::string audioDir;
  std::string portTracePath;
  std::string recordPath;              // the window's session written as a recording
  std::string replayPath;              // a recording played back in the window
  std::optional<double> clockSeconds;  // time of day at start
  std::string dataDir;
  bool cardPresent = true;
  int cardPort = 0x220;
  int cardDma = 1;
  // The window's choices for this run alone, over the settings file's; none where the command
  // line says nothing. Headless ignores the scaling and refuses the others.
  std::optional<host::Scaling> scaling;
  std::optional<bool> fullscreen;
  std::optional<int> volumePercent;
  bool muted = false;
};

// The result of reading the command line: the options, or the one line that says what is wrong.
struct ParsedOptions {
  Options options;
  std::string error;
};

// Reads the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);
// The text `kopflos --help` prints.
std::string helpText();
// The line `kopflos --version` prints.
std::string versionText();
