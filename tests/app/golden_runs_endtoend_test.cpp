// Golden runs: each session in tests/golden gives its stored status, transcript, port trace and
// output hashes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "golden_sessions.h"
#include "support/compact_transcript.h"
#include "support/run_kopflos.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessRun;

const fs::path goldenDirectory = fs::path(KOPFLOS_SOURCE_DIR) / "tests" / "golden";

std::string readFile(const fs::path& path) {
  return HeadlessRun::readFile(path);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Where the run's `got` first departs from the stored `expected`, said for a person to read;
// empty when the two are the same bytes.
std::string firstDifference(const std::string& what, const std::string& expected,
                            const std::string& got) {
  if (expected == got) return "";
  const std::vector<std::string> want = linesOf(expected);
  const std::vector<std::string> have = linesOf(got);
  size_t line = 0;
  while (line < want.size() && line < have.size() && want[line] == have[line]) ++line;
  // Quoted, so that a difference in blanks at either end shows.
  auto shown = [line](const std::vector<std::string>& lines) {
    return line < lines.size() ? '"' + lines[line] + '"'
                               : "(none: " + std::to_string(lines.size()) + " lines in all)";
  };
  if (line == want.size() && line == have.size()) {
    return what + " differs only in the newline after its last line";
  }
  return what + " differs at line " + std::to_string(line + 1) + "\n  expected: " + shown(want) +
         "\n  got:      " + shown(have);
}

// The run's pictures and sounds by their names in the run directory, sorted bytewise: every
// file under shots/ and audio/, so that a missing or extra one changes the list.
std::vector<std::string> outputNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const char* folder : {"shots", "audio"}) {
    if (!fs::is_directory(directory / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(directory / folder)) {
      if (entry.is_regular_file()) {
        names.push_back(fs::relative(entry.path(), directory).string());
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Where the name starts in a `sha256sum` line: after 64 hex digits and two blanks.
constexpr size_t hashLineNameAt = 66;

// `sha256sum` lines of the named files, as coreutils writes them.
std::string sha256Lines(const fs::path& directory, const std::vector<std::string>& names) {
  if (names.empty()) return "";
  std::string command = "cd " + quoted(directory.string()) + " && sha256sum --";
  for (const std::string& name : names) command += " " + quoted(name);
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(sha256sum did not start)";
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  if (pclose(pipe) != 0) out += "(sha256sum failed)\n";
  return out;
}

// The files that only one of two lists of `sha256sum` lines names, for the failure message.
std::string unmatchedFiles(const std::string& expected, const std::string& got) {
  auto names = [](const std::string& lines) {
    std::set<std::string> files;
    for (const std::string& line : linesOf(lines)) {
      if (line.size() > hashLineNameAt) files.insert(line.substr(hashLineNameAt));
    }
    return files;
  };
  const std::set<std::string> want = names(expected);
  const std::set<std::string> have = names(got);
  std::string missing;
  std::string extra;
  for (const std::string& file : want) {
    if (!have.contains(file)) missing += " " + file;
  }
  for (const std::string& file : have) {
    if (!want.contains(file)) extra += " " + file;
  }
  return (missing.empty() ? "" : "\n  not written by the run:" + missing) +
         (extra.empty() ? "" : "\n  written by the run, not stored:" + extra);
}

// NAME.args: extra options, one a line, blank lines left out.
std::string extraOptions(const std::string& session) {
  std::string options;
  for (const std::string& line : linesOf(readFile(goldenDirectory / (session + ".args")))) {
    if (!line.empty()) options += " " + quoted(line);
  }
  return options;
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, GivesTheStoredOutputs) {
  const std::string session = GetParam();
  const fs::path stored = goldenDirectory / session;
  for (const char* ending : {".script", ".status", ".transcript", ".ports", ".sha256"}) {
    ASSERT_TRUE(fs::exists(stored.string() + ending))
        << stored.string() << ending << " is missing; `make golden` writes the expected files";
  }
  const fs::path directory =
      testing_support::freshRunDirectory("golden-" + session + "-" + std::to_string(getpid()));
  // BLASTER is unset so that the machine's own setting for its card applies wherever it runs.
  const HeadlessRun run = testing_support::runHeadless(
      directory, readFile(stored.string() + ".script"), extraOptions(session), {"-BLASTER"});

  const std::string storedHashes = readFile(stored.string() + ".sha256");
  const std::string hashes = sha256Lines(directory, outputNames(directory));
  const std::string differences[] = {
      firstDifference(session + ".status", readFile(stored.string() + ".status"),
                      std::to_string(run.exitStatus) + "\n"),
      firstDifference(session + ".transcript", readFile(stored.string() + ".transcript"),
                      testing_support::compactTranscript(run.transcript())),
      firstDifference(session + ".ports", readFile(stored.string() + ".ports"), run.ports()),
      firstDifference(session + ".sha256", storedHashes, hashes) +
          unmatchedFiles(storedHashes, hashes),
  };
  for (const std::string& difference : differences) {
    if (!difference.empty()) ADD_FAILURE() << difference;
  }

  if (HasFailure()) {
    if (!run.standardError.empty()) std::printf("standard error:\n%s", run.standardError.c_str());
    std::printf("run files kept in %s; if the change is meant, `make golden` stores them\n",
                directory.c_str());
  } else {
    std::error_code ignored;
    fs::remove_all(directory, ignored);
  }
}

// Test names allow letters, digits and underscores only.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenRun, ::testing::ValuesIn(goldenSessions), testName);

}  // namespace
