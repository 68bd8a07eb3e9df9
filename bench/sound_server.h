// A private PulseAudio server with one null sink, and a recording of what that sink plays, for
// the benchmarks and tests that hear the window's sound where a player's desktop plays it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace sound_server {

namespace fs = std::filesystem;

extern "C" char** environ;

// The rate and format the recording is made in: 16-bit stereo, as the server's default sink.
inline constexpr int recordingRateHz = 44100;

// Whether the server and its recorder are installed.
inline bool available() {
  return std::system("command -v pulseaudio >/dev/null 2>&1 && command -v parec >/dev/null 2>&1") ==
         0;
}

// Starts `arguments` with this process's environment and `extra` assignments, standard output
// to `outputFile` (or /dev/null) and standard error to /dev/null; returns its process id, or -1.
inline pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
                   const fs::path& outputFile = {}) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  entries.insert(entries.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : entries) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// Ends the process `pid` and reaps it.
inline void stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// A PulseAudio server in a fresh folder of its own, answering only on its own socket there, with
// one null sink: a sound server the user runs is neither asked nor changed.
class PrivateServer {
 public:
  // The name of the null sink; its monitor records what it plays.
  static constexpr const char* sinkName = "speakers";

  // Starts the server in a new folder below `parent`; ok() says whether it came up.
  explicit PrivateServer(const fs::path& parent) : directory_(parent / "sound-server") {
    fs::remove_all(directory_);
    fs::create_directories(directory_ / "config");
    const std::string dir = directory_.string();
    clientEnvironment_ = {"PULSE_SERVER=unix:" + dir + "/native",
                          "PULSE_CLIENTCONFIG=" + dir + "/client.conf",
                          "PULSE_COOKIE=" + dir + "/cookie"};
    // Its state and runtime files in its own folder, and no session bus to announce itself on.
    std::vector<std::string> serverEnvironment = {
        "HOME=" + dir,
        "XDG_CONFIG_HOME=" + dir + "/config",
        "XDG_RUNTIME_DIR=" + dir,
        "PULSE_RUNTIME_PATH=" + dir,
        "PULSE_STATE_PATH=" + dir,
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir + "/no-bus",
    };
    serverEnvironment.insert(serverEnvironment.end(), clientEnvironment_.begin(),
                             clientEnvironment_.end());
    if (FILE* config = std::fopen((directory_ / "client.conf").c_str(), "w")) {
      std::fputs("autospawn = no\n", config);
      std::fclose(config);
    }
    pid_ =
        start({"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
               "--log-target=stderr", std::string("--load=module-null-sink sink_name=") + sinkName,
               "--load=module-native-protocol-unix socket=" + dir + "/native auth-anonymous=1"},
              serverEnvironment);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && !fs::exists(directory_ / "native") &&
           std::chrono::steady_clock::now() < giveUp) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~PrivateServer() {
    stop(pid_);
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // Whether the server takes connections.
  bool ok() const { return pid_ > 0 && fs::exists(directory_ / "native"); }

  // The assignments that make a program play to this server and no other.
  const std::vector<std::string>& clientEnvironment() const { return clientEnvironment_; }

 private:
  fs::path directory_;
  std::vector<std::string> clientEnvironment_;
  pid_t pid_ = -1;
};

// A recording of everything the server's sink plays, raw 16-bit stereo at recordingRateHz, from
// now until it is stopped.
class SinkRecording {
 public:
  SinkRecording(const PrivateServer& server, fs::path file) : file_(std::move(file)) {
    pid_ = start({"parec", std::string("--device=") + PrivateServer::sinkName + ".monitor", "--raw",
                  "--format=s16le", "--rate=" + std::to_string(recordingRateHz), "--channels=2",
                  "--latency-msec=20"},
                 server.clientEnvironment(), file_);
  }
  ~SinkRecording() { stop(pid_); }
  SinkRecording(const SinkRecording&) = delete;
  SinkRecording& operator=(const SinkRecording&) = delete;

  // Whether the recorder runs.
  bool ok() const { return pid_ > 0; }

  // Ends the recording; the file then holds all of it.
  void finish() { stop(pid_); }

  const fs::path& file() const { return file_; }

 private:
  fs::path file_;
  pid_t pid_ = -1;
};

}  // namespace sound_server
