// A virtual X server of a benchmark's own, on a display it picks itself, ended with the bench.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/child_process.h"

namespace bench {

// A started Xvfb and the display it took (":N").
struct XServer {
  std::unique_ptr<ChildProcess> process;
  std::string display;
};

// Starts `Xvfb -displayfd FD -screen 0 SCREEN -nolisten tcp`, its output into `logPath`, and
// waits up to ten seconds for the display it took; nullopt when it said none.
inline std::optional<XServer> startXServer(const std::string& logPath,
                                           const std::string& screen = "1280x960x24") {
  constexpr auto displayWait = std::chrono::seconds(10);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  XServer server;
  server.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                               screen, "-nolisten", "tcp"},
      std::vector<std::string>{}, logPath, pipeFds[1]);
  close(pipeFds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + displayWait;
  for (char letter = 0; letter != '\n' && std::chrono::steady_clock::now() < deadline;) {
    pollfd readable{pipeFds[0], POLLIN, 0};
    if (poll(&readable, 1, 100) <= 0) continue;
    if (read(pipeFds[0], &letter, 1) != 1) break;
    if (letter >= '0' && letter <= '9') number += letter;
  }
  close(pipeFds[0]);
  if (number.empty() || !server.process->alive()) return std::nullopt;
  server.display = ":" + number;
  return server;
}

}  // namespace bench
