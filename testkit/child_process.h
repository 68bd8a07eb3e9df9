// Starts another program with its streams on files and waits for it, on POSIX and on Windows: the
// one way the tests and the benchmarks start programs.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace testing_support {

namespace fs = std::filesystem;

// This process's id, as other programs see it.
inline int currentProcessId() {
#ifdef _WIN32
  return static_cast<int>(GetCurrentProcessId());
#else
  return static_cast<int>(getpid());
#endif
}

// Sets `name` to `value` in this process's environment, which started programs inherit.
inline void setEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
  // The C runtime's copy for getenv, and the process's own for the programs it starts.
  _putenv_s(name.c_str(), value.c_str());
  SetEnvironmentVariableA(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

// Takes `name` out of this process's environment.
inline void unsetEnvironment(const std::string& name) {
#ifdef _WIN32
  // An empty value is how the C runtime takes a name out.
  _putenv_s(name.c_str(), "");
  SetEnvironmentVariableA(name.c_str(), nullptr);
#else
  unsetenv(name.c_str());
#endif
}

// Arguments written as a shell would take them: words apart by blanks, '...' quoting (so that
// '' is an empty word), and a word `<FILE` giving standard input.
struct ShellWords {
  std::vector<std::string> words;
  fs::path standardInput;
};
// The words of `text` by the rules above.
inline ShellWords shellWords(const std::string& text) {
  ShellWords parsed;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  const auto finish = [&] {
    if (inWord) {
      if (word.starts_with('<')) {
        parsed.standardInput = word.substr(1);
      } else {
        parsed.words.push_back(word);
      }
    }
    word.clear();
    inWord = false;
  };
  for (const char c : text) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
      finish();
    } else {
      word += c;
      inWord = true;
    }
  }
  finish();
  return parsed;
}

// How a child starts: its environment's changes, its folder, and where its streams go.
struct ChildOptions {
  std::vector<std::string> setEnvironment;    // NAME=VALUE, added over this process's
  std::vector<std::string> unsetEnvironment;  // names taken out
  fs::path workingDirectory;                  // empty: this process's
  fs::path standardInput;                     // read from; empty: the null device
  fs::path standardOutput;                    // written anew; empty: the null device
  fs::path standardError;                     // written anew; empty: the null device
  bool errorToOutput = false;                 // standard error into standard output's file
  std::vector<int> closeInChild;              // descriptors the child goes without (POSIX)
  std::vector<int> onBrokenPipe;  // streams (1, 2) on a pipe whose reader is gone (POSIX)
};

// Options for a child that has `environment` ("NAME=value") added to this process's and writes
// both its output streams into `logFile`, as the benchmarks start their programs.
inline ChildOptions loggedTo(const std::vector<std::string>& environment, const fs::path& logFile) {
  ChildOptions options;
  options.setEnvironment = environment;
  options.standardOutput = logFile;
  options.errorToOutput = true;
  return options;
}

// The entries of this process's environment with `options`' changes made.
inline std::vector<std::string> changedEnvironment(const std::vector<std::string>& current,
                                                   const ChildOptions& options) {
  std::vector<std::string> entries;
  for (const std::string& entry : current) {
    const std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const std::string& gone : options.unsetEnvironment) dropped = dropped || name == gone;
    for (const std::string& added : options.setEnvironment) {
      dropped = dropped || added.starts_with(name + "=");
    }
    if (!dropped) entries.push_back(entry);
  }
  entries.insert(entries.end(), options.setEnvironment.begin(), options.setEnvironment.end());
  return entries;
}

#ifndef _WIN32
// Has a child start with the ending signals and SIGPIPE at their defaults and none blocked,
// whatever this process has (a background job ignores SIGINT), as from a shell.
inline void withEndingSignalsAtDefault(posix_spawnattr_t& attributes) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}
#endif

#ifdef _WIN32
// `text`, UTF-8, in the UTF-16 that Windows' wide calls take.
inline std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// `text`, UTF-16, back in UTF-8.
inline std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// One argument as the C runtime's command line parser gives it back: quoted, with the
// backslashes before a quote (and before the closing one) doubled.
inline std::wstring quotedArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// A handle the child inherits: `path` opened to read, or written anew; NUL when empty.
inline HANDLE inheritedHandle(const fs::path& path, bool forWriting) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const std::wstring name = path.empty() ? std::wstring(L"NUL") : path.wstring();
  return CreateFileW(name.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                     forWriting && !path.empty() ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// A program started with `arguments` (the first names it; the PATH is searched on POSIX), ended
// and reaped at the latest when this goes.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
#ifdef _WIN32
    std::wstring commandLine;
    for (const std::string& argument : arguments) {
      if (!commandLine.empty()) commandLine += L' ';
      commandLine += quotedArgument(wide(argument));
    }
    std::vector<std::string> current;
    if (wchar_t* block = GetEnvironmentStringsW()) {
      for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
        current.push_back(narrow(entry));
      }
      FreeEnvironmentStringsW(block);
    }
    std::wstring environmentBlock;
    for (const std::string& entry : changedEnvironment(current, options)) {
      environmentBlock += wide(entry) + L'\0';
    }
    environmentBlock += L'\0';
    const HANDLE streams[3] = {inheritedHandle(options.standardInput, false),
                               inheritedHandle(options.standardOutput, true),
                               inheritedHandle(options.standardError, true)};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams[0];
    startup.hStdOutput = streams[1];
    startup.hStdError = options.errorToOutput ? streams[1] : streams[2];
    PROCESS_INFORMATION started{};
    const std::wstring folder = options.workingDirectory.wstring();
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, environmentBlock.data(),
                       folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
      CloseHandle(started.hThread);
      process_ = started.hProcess;
      id_ = static_cast<int>(started.dwProcessId);
    }
    for (const HANDLE stream : streams) {
      if (stream != INVALID_HANDLE_VALUE) CloseHandle(stream);
    }
#else
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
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
#endif
  }
  ~ChildProcess() {
    if (started() && !ended()) {
      kill();
      waitFor(std::chrono::seconds(10));
    }
#ifdef _WIN32
    if (process_ != nullptr) CloseHandle(process_);
#endif
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const {
    return id_ > 0;
  }
  // The child's process id; 0 when it did not start.
  int id() const {
    return id_;
  }

  // Whether the child has ended, without waiting.
  bool ended() {
    if (finished_ || !started()) return finished_;
#ifdef _WIN32
    DWORD code = 0;
    if (WaitForSingleObject(process_, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(process_, &code)) {
      finished_ = true;
      status_ = static_cast<int>(code);
    }
#else
    int status = 0;
    if (waitpid(static_cast<pid_t>(id_), &status, WNOHANG) == id_) {
      finished_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
#endif
    return finished_;
  }

  // The exit status once the child has ended within `patience`; -1 for a child a signal ended
  // (POSIX); nothing while it still runs or when it never started.
  std::optional<int> waitFor(std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (started() && !ended() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!finished_) return std::nullopt;
    return status_;
  }

  // The signal that ended the child; 0 while it runs, when it exited, and on Windows.
  int endingSignal() const {
    return signal_;
  }

  // Asks the child to end (SIGTERM; at once on Windows), and kills it when it has not within
  // two seconds.
  void stop() {
    if (!started() || ended()) return;
#ifdef _WIN32
    kill();
#else
    ::kill(static_cast<pid_t>(id_), SIGTERM);
#endif
    if (!waitFor(std::chrono::seconds(2))) {
      kill();
      waitFor(std::chrono::seconds(10));
    }
  }

  // Ends the child at once, as a kill does: no chance to clean up.
  void kill() {
    if (!started() || ended()) return;
#ifdef _WIN32
    TerminateProcess(process_, 137);
#else
    ::kill(static_cast<pid_t>(id_), SIGKILL);
#endif
  }

 private:
  int id_ = 0;
  bool finished_ = false;
  int status_ = -1;
  int signal_ = 0;
#ifdef _WIN32
  HANDLE process_ = nullptr;
#endif
};

// How long a child may run before it is stopped: one that hangs then fails its test with exit
// status 124 (the status of `timeout`) instead of holding up the whole suite.
inline constexpr auto childPatience = std::chrono::seconds(60);
// The status a child gets when it is stopped for taking too long.
inline constexpr int timedOutStatus = 124;

// Runs `arguments` to its end and gives its exit status: timedOutStatus if it was stopped
// after `patience`, -1 if it did not start or a signal ended it.
inline int runChild(const std::vector<std::string>& arguments, const ChildOptions& options = {},
                    std::chrono::milliseconds patience = childPatience) {
  ChildProcess child(arguments, options);
  if (!child.started()) return -1;
  if (const std::optional<int> status = child.waitFor(patience)) return *status;
  child.kill();
  child.waitFor(std::chrono::seconds(10));
  return timedOutStatus;
}

}  // namespace testing_support
