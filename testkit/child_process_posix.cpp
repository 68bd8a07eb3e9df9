// Starting a program on POSIX: posix_spawn with the child's streams, folder and signals set up.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "testkit/child_process.h"

extern char** environ;

namespace testing_support {

namespace {

// Has a child start with the ending signals and SIGPIPE at their defaults and none blocked,
// whatever this process has (a background job ignores SIGINT), as from a shell.
void withEndingSignalsAtDefault(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// Points the child's three streams where `options` says, unless it shares this process's.
void openStreams(posix_spawn_file_actions_t& files, const ChildOptions& options) {
  if (options.inheritStreams) return;
  const auto openStream = [&files](int stream, const fs::path& path, int flags) {
    posix_spawn_file_actions_addopen(&files, stream, path.empty() ? "/dev/null" : path.c_str(),
                                     flags, 0644);
  };
  openStream(0, options.standardInput, O_RDONLY);
  openStream(1, options.standardOutput, O_WRONLY | O_CREAT | O_TRUNC);
  if (options.errorToOutput) {
    posix_spawn_file_actions_adddup2(&files, 1, 2);
  } else {
    openStream(2, options.standardError, O_WRONLY | O_CREAT | O_TRUNC);
  }
}

}  // namespace

int currentProcessId() {
  return static_cast<int>(getpid());
}

void setEnvironment(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironment(const std::string& name) {
  unsetenv(name.c_str());
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  openStreams(files, options);
  // A pipe whose reading end is closed at once: a write to it fails with EPIPE.
  int brokenPipe[2] = {-1, -1};
  if (!options.onBrokenPipe.empty() && pipe2(brokenPipe, O_CLOEXEC) == 0) {
    close(brokenPipe[0]);
    for (const int stream : options.onBrokenPipe) {
      posix_spawn_file_actions_adddup2(&files, brokenPipe[1], stream);
    }
  }
  for (const int descriptor : options.closeInChild) {
    posix_spawn_file_actions_addclose(&files, descriptor);
  }
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&files, options.workingDirectory.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  withEndingSignalsAtDefault(attributes);
  std::vector<std::string> current;
  for (char** entry = environ; entry && *entry; ++entry) current.push_back(*entry);
  const std::vector<std::string> environment = changedEnvironment(current, options);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), envp.data()) == 0) {
    id_ = static_cast<int>(pid);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (brokenPipe[1] >= 0) close(brokenPipe[1]);
}

bool ChildProcess::ended() {
  if (finished_ || !started()) return finished_;
  int status = 0;
  if (waitpid(static_cast<pid_t>(id_), &status, WNOHANG) == id_) {
    finished_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return finished_;
}

void ChildProcess::askToEnd() {
  ::kill(static_cast<pid_t>(id_), SIGTERM);
}

void ChildProcess::kill() {
  if (!started() || ended()) return;
  ::kill(static_cast<pid_t>(id_), SIGKILL);
}

void ChildProcess::release() {}

}  // namespace testing_support
