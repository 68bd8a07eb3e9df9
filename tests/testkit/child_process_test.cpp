// A child started to share this process's streams reads and writes this process's own; one
// given files reads and writes those, and this process's streams see nothing of it.
#include "testkit/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using testing_support::ChildOptions;
using testing_support::runChild;

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// This process's standard input read from a file and its two output streams written to files
// while it lives, put back as they were when it goes.
class StreamsOnFiles {
 public:
  explicit StreamsOnFiles(const fs::path& folder) {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int stream = 0; stream < 3; ++stream) {
      saved_[stream] = dup(stream);
      const fs::path path = folder / ("own-" + std::to_string(stream) + ".txt");
      const int file =
          open(path.c_str(), stream == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(file, stream);
      close(file);
    }
  }
  ~StreamsOnFiles() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int stream = 0; stream < 3; ++stream) {
      dup2(saved_[stream], stream);
      close(saved_[stream]);
    }
  }
  StreamsOnFiles(const StreamsOnFiles&) = delete;
  StreamsOnFiles& operator=(const StreamsOnFiles&) = delete;

 private:
  int saved_[3] = {-1, -1, -1};
};

TEST(ChildProcess, SharesThisProcessStreamsOnlyWhenAskedTo) {
  const fs::path folder =
      fs::temp_directory_path() /
      ("kopflos-child-streams-" + std::to_string(testing_support::currentProcessId()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  writeFile(folder / "own-0.txt", "ours\n");
  writeFile(folder / "child-in.txt", "its own\n");
  // Reads a line and writes it back on both output streams, told apart.
  const std::vector<std::string> echo = {"sh", "-c",
                                         "read line; echo \"out $line\"; echo \"err $line\" >&2"};
  struct Case {
    const char* name;
    bool inheritStreams;
    std::string ownOutput, ownError, childOutput, childError;
  };
  const Case cases[] = {
      {"shared", true, "out ours\n", "err ours\n", "", ""},
      {"on files", false, "", "", "out its own\n", "err its own\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildOptions options;
    options.inheritStreams = c.inheritStreams;
    options.standardInput = folder / "child-in.txt";
    options.standardOutput = folder / "child-out.txt";
    options.standardError = folder / "child-err.txt";
    for (const char* name : {"child-out.txt", "child-err.txt"}) fs::remove(folder / name);
    int status = -1;
    {
      const StreamsOnFiles streams(folder);
      status = runChild(echo, options);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(folder / "own-1.txt"), c.ownOutput);
    EXPECT_EQ(readFile(folder / "own-2.txt"), c.ownError);
    EXPECT_EQ(readFile(folder / "child-out.txt"), c.childOutput);
    EXPECT_EQ(readFile(folder / "child-err.txt"), c.childError);
  }
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
