// A program a benchmark starts and watches, ended when it goes out of scope.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

// One started program: its output goes to a log file; SIGTERM (then SIGKILL) ends it at the end.
class ChildProcess {
 public:
  // Starts `arguments` (the first is looked up on the PATH) with `environment` ("NAME=value")
  // added; `keepOpenFd`, when not -1, stays open in the child. The pid is -1 when fork failed.
  ChildProcess(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& logPath,
               int keepOpenFd = -1) {
    std::vector<std::string> argumentsCopy = arguments;
    std::vector<char*> argv;
    for (std::string& argument : argumentsCopy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0) return;
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != keepOpenFd) close(fd);
    }
    for (const std::string& setting : environment) putenv(strdup(setting.c_str()));
    execvp(argv[0], argv.data());
    dprintf(STDERR_FILENO, "cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { stop(); }

  // The process id, -1 when it could not be started.
  pid_t pid() const { return pid_; }

  // Whether it is still running; reaps it once it has ended.
  bool alive() {
    if (pid_ <= 0 || ended_) return false;
    ended_ = waitpid(pid_, nullptr, WNOHANG) != 0;
    return !ended_;
  }

  // Asks it to end, and kills it when it has not within two seconds.
  void stop() {
    if (!alive()) return;
    kill(pid_, SIGTERM);
    for (int tries = 0; tries < 200 && alive(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (alive()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      ended_ = true;
    }
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace bench
