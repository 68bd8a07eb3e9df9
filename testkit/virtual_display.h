// A virtual X server (Xvfb) of a test's or a benchmark's own, ready for clients once it is made:
// the one way the tests and the benchmarks start one.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "testkit/child_process.h"

namespace testing_support {

// Whether `program` is on the PATH.
inline bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What the shell's `command` printed on standard output, run with DISPLAY=`display`.
inline std::string outputOn(const std::string& display, const std::string& command) {
  FILE* pipe = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

// An Xvfb server on a display number it picks itself among the free ones, its screen `screen`
// (WIDTHxHEIGHTxDEPTH), its messages into `logFile` (or nowhere); ended with this.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "1280x1024x24",
                          const std::filesystem::path& logFile = {}) {
    int ready[2];
    if (pipe(ready) != 0) return;
    ChildOptions options;
    options.standardOutput = logFile;
    options.errorToOutput = true;
    options.closeInChild = {ready[0]};
    // Without -noreset the server resets each time its last client leaves, as a poll by xprop or
    // xdotool before the program is there does, and a client connecting meanwhile may be refused.
    server_.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp",
                                 "-noreset", "-screen", "0", screen},
        options);
    close(ready[1]);
    // Xvfb writes the number on the inherited pipe once it takes connections; nothing (end of
    // file) if it fails.
    std::string number;
    char c = 0;
    while (server_->started() && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return;
    // Under load a server that has said its number may still refuse the first connections for a
    // moment; it is ready once a client has connected and had an answer.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const bool canAsk = onPath("xdotool");
    while (canAsk && outputOn(":" + number, "xdotool getdisplaygeometry").empty()) {
      if (std::chrono::steady_clock::now() >= giveUp || server_->ended()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (server_) server_->stop();
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // The DISPLAY value, empty when the server did not come up.
  const std::string& name() const { return name_; }

  // The server's process id; 0 when it did not start.
  int pid() const { return server_ ? server_->id() : 0; }

  // Whether the server still runs.
  bool running() { return server_ && server_->started() && !server_->ended(); }

 private:
  std::optional<ChildProcess> server_;
  std::string name_;
};

// A started server of `screen` with its messages in `logFile`; null when it did not come up.
inline std::unique_ptr<VirtualDisplay> startVirtualDisplay(
    const std::string& screen, const std::filesystem::path& logFile = {}) {
  auto display = std::make_unique<VirtualDisplay>(screen, logFile);
  if (display->name().empty()) display.reset();
  return display;
}

}  // namespace testing_support
