// A private PulseAudio server with one null sink, and a recording of what that sink plays, for
// the benchmarks and tests that hear the window's sound where a player's desktop plays it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testkit/child_process.h"

namespace sound_server {

namespace fs = std::filesystem;

// The rate and format the recording is made in: 16-bit stereo, as the server's default sink.
inline constexpr int recordingRateHz = 44100;

// Whether the server and its recorder are installed.
inline bool available() {
  return std::system("command -v pulseaudio >/dev/null 2>&1 && command -v parec >/dev/null 2>&1") ==
         0;
}

// Options for a helper program: `extra` added to this process's environment, standard output to
// `outputFile` (or the null device) and standard error to the null device.
inline testing_support::ChildOptions helperOptions(const std::vector<std::string>& extra,
                                                   const fs::path& outputFile = {}) {
  testing_support::ChildOptions options;
  options.setEnvironment = extra;
  options.standardOutput = outputFile;
  return options;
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
    server_.emplace(
        std::vector<std::string>{
            "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
            "--log-target=stderr", std::string("--load=module-null-sink sink_name=") + sinkName,
            "--load=module-native-protocol-unix socket=" + dir + "/native auth-anonymous=1"},
        helperOptions(serverEnvironment));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server_->started() && !server_->ended() && !fs::exists(directory_ / "native") &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    running_ = server_->started() && !server_->ended();
  }
  ~PrivateServer() {
    server_->stop();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // Whether the server takes connections.
  bool ok() const { return running_ && fs::exists(directory_ / "native"); }

  // The assignments that make a program play to this server and no other.
  const std::vector<std::string>& clientEnvironment() const { return clientEnvironment_; }

 private:
  fs::path directory_;
  std::vector<std::string> clientEnvironment_;
  std::optional<testing_support::ChildProcess> server_;
  bool running_ = false;
};

// A recording of everything the server's sink plays, raw 16-bit stereo at recordingRateHz, from
// now until it is stopped.
class SinkRecording {
 public:
  SinkRecording(const PrivateServer& server, fs::path file) : file_(std::move(file)) {
    recorder_.emplace(
        std::vector<std::string>{
            "parec", std::string("--device=") + PrivateServer::sinkName + ".monitor", "--raw",
            "--format=s16le", "--rate=" + std::to_string(recordingRateHz), "--channels=2",
            "--latency-msec=20"},
        helperOptions(server.clientEnvironment(), file_));
  }
  ~SinkRecording() { finish(); }
  SinkRecording(const SinkRecording&) = delete;
  SinkRecording& operator=(const SinkRecording&) = delete;

  // Whether the recorder runs.
  bool ok() const { return recorder_->started(); }

  // Ends the recording; the file then holds all of it.
  void finish() { recorder_->stop(); }

  const fs::path& file() const { return file_; }

 private:
  fs::path file_;
  std::optional<testing_support::ChildProcess> recorder_;
};

}  // namespace sound_server
