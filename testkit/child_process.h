// Starts another program with its streams on files and waits for it, on POSIX and on Windows: the
// one way the tests and the benchmarks start programs.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// This process's id, as other programs see it.
int currentProcessId();

// Sets `name` to `value` in this process's environment, which started programs inherit.
void setEnvironment(const std::string& name, const std::string& value);

// Takes `name` out of this process's environment.
void unsetEnvironment(const std::string& name);

// Arguments written as a shell would take them: words apart by blanks, '...' quoting (so that
// '' is an empty word), and a word `<FILE` giving standard input.
struct ShellWords {
  std::vector<std::string> words;
  fs::path standardInput;
};
// The words of `text` by the rules above.
ShellWords shellWords(const std::string& text);

// How a child starts: its environment's changes, its folder, and where its streams go.
struct ChildOptions {
  std::vector<std::string> setEnvironment;    // NAME=VALUE, added over this process's
  std::vector<std::string> unsetEnvironment;  // names taken out
  fs::path workingDirectory;                  // empty: this process's
  fs::path standardInput;                     // read from; empty: the null device
  fs::path standardOutput;                    // written anew; empty: the null device
  fs::path standardError;                     // written anew; empty: the null device
  bool errorToOutput = false;                 // standard error into standard output's file
  // The child shares this process's three streams; the three paths and errorToOutput go unused.
  bool inheritStreams = false;
  std::vector<int> closeInChild;  // descriptors the child goes without (POSIX)
  std::vector<int> onBrokenPipe;  // streams (1, 2) on a pipe whose reader is gone (POSIX)
};

// Options for a child that has `environment` ("NAME=value") added to this process's and writes
// both its output streams into `logFile`, as the benchmarks start their programs.
ChildOptions loggedTo(const std::vector<std::string>& environment, const fs::path& logFile);

// The entries of this process's environment (`current`) with `options`' changes made.
std::vector<std::string> changedEnvironment(const std::vector<std::string>& current,
                                            const ChildOptions& options);

// A program started with `arguments` (the first names it; the PATH is searched on POSIX), ended
// and reaped at the latest when this goes.
class ChildProcess {
 public:
  // Starts the program; started() tells whether it did.
  ChildProcess(const std::vector<std::string>& arguments, const ChildOptions& options = {});
  // Kills a child still running and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the program started.
  bool started() const { return id_ > 0; }
  // The child's process id; 0 when it did not start.
  int id() const { return id_; }

  // Whether the child has ended, without waiting.
  bool ended();

  // The exit status once the child has ended within `patience`; -1 for a child a signal ended
  // (POSIX); nothing while it still runs or when it never started.
  std::optional<int> waitFor(std::chrono::milliseconds patience);

  // The signal that ended the child; 0 while it runs, when it exited, and on Windows.
  int endingSignal() const { return signal_; }

  // Asks the child to end (SIGTERM; at once on Windows), and kills it when it has not within
  // two seconds.
  void stop();

  // Ends the child at once, as a kill does: no chance to clean up.
  void kill();

 private:
  // Asks the child to end: SIGTERM on POSIX, at once on Windows.
  void askToEnd();
  // Lets go of what this holds of the ended child (its handle on Windows).
  void release();

  int id_ = 0;
  bool finished_ = false;
  int status_ = -1;
  int signal_ = 0;
  void* process_ = nullptr;  // the process's handle (Windows)
};

// How long a child may run before it is stopped: one that hangs then fails its test with exit
// status 124 (the status of `timeout`) instead of holding up the whole suite.
inline constexpr auto childPatience = std::chrono::seconds(60);
// The status a child gets when it is stopped for taking too long.
inline constexpr int timedOutStatus = 124;

// Runs `arguments` to its end and gives its exit status: timedOutStatus if it was stopped
// after `patience`, -1 if it did not start or a signal ended it.
int runChild(const std::vector<std::string>& arguments, const ChildOptions& options = {},
             std::chrono::milliseconds patience = childPatience);

}  // namespace testing_support
