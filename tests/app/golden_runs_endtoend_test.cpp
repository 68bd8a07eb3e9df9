// Golden runs: each session in tests/golden gives its stored status, transcript, port trace and
// output hashes, played by this build or by the program named in KOPFLOS_GOLDEN_PROGRAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/golden_differences.h"
#include "app/golden_program.h"
#include "golden_sessions.h"
#include "support/compact_transcript.h"
#include "support/run_kopflos.h"
#include "support/sha256.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessRun;
using testing_support::Program;
using namespace golden_runs;

const fs::path goldenDirectory = fs::path(KOPFLOS_SOURCE_DIR) / "tests" / "golden";

std::string readFile(const fs::path& path) {
  return HeadlessRun::readFile(path);
}

// The run's pictures and sounds by their names in the run directory, sorted bytewise: every
// file under shots/ and audio/, so that a missing or extra one changes the list.
std::vector<std::string> outputNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const char* folder : {"shots", "audio"}) {
    if (!fs::is_directory(directory / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(directory / folder)) {
      if (entry.is_regular_file()) {
        names.push_back(fs::relative(entry.path(), directory).generic_string());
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

// `sha256sum` lines of the named files, as coreutils writes them.
std::string sha256Lines(const fs::path& directory, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    out += testing_support::sha256Hex(readFile(directory / name)) + "  " + name + "\n";
  }
  return out;
}

// NAME.args: extra options, one a line, blank lines left out.
std::string extraOptions(const std::string& session) {
  std::string options;
  for (const std::string& line : linesOf(readFile(goldenDirectory / (session + ".args")))) {
    if (!line.empty()) options += " " + quoted(line);
  }
  return options;
}

// How a golden run is given its script.
enum class ScriptSource {
  file,                   // --script FILE, as stored
  fileWithCrlf,           // --script FILE with each line ended by CR LF, as a Windows editor saves
  standardInput,          // --script - from the stored file
  standardInputWithCrlf,  // --script - with each line ended by CR LF
};

// The script with every line feed made CR LF.
std::string withCrlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A recording read from standard input is given its clock as --clock, since the machine has
// started before its first line is read: " --clock HH:MM:SS.ss", or empty for a key script.
std::string recordingClock(const std::string& script) {
  for (const std::string& line : linesOf(script)) {
    if (!line.starts_with("recording:")) continue;
    const size_t at = line.find(" clock:");
    if (at == std::string::npos) return "";
    const size_t from = at + std::string(" clock:").size();
    return " --clock " + quoted(line.substr(from, line.find(' ', from) - from));
  }
  return "";
}

// What a run gave, in the stored files' forms.
struct Outputs {
  std::string status;
  std::string transcript;
  std::string ports;
  std::string hashes;
};

Outputs storedOutputs(const std::string& session) {
  const std::string stored = (goldenDirectory / session).string();
  return {readFile(stored + ".status"), readFile(stored + ".transcript"),
          readFile(stored + ".ports"), readFile(stored + ".sha256")};
}

// One run of `session` by `program` with its script given as `source`; `directory` keeps its
// files. `label` tells apart the folders of two programs' runs.
Outputs runSession(const std::string& session, ScriptSource source, const Program& program,
                   const std::string& label, fs::path& directory, std::string& standardError) {
  const std::string names[] = {"file", "file-crlf", "stdin", "stdin-crlf"};
  directory = testing_support::freshRunDirectory(
      "golden-" + session + "-" + label + "-" + names[static_cast<int>(source)],
      program.dataDirectory);
  const std::string stored = readFile((goldenDirectory / (session + ".script")).string());
  const bool crlf =
      source == ScriptSource::fileWithCrlf || source == ScriptSource::standardInputWithCrlf;
  const std::string script = crlf ? withCrlf(stored) : stored;
  std::string options = extraOptions(session);
  if (source == ScriptSource::standardInput || source == ScriptSource::standardInputWithCrlf) {
    // Outside the run's folder, so that its list of outputs stays the stored one.
    const fs::path input = directory.string() + ".input";
    std::ofstream(input, std::ios::binary) << script;
    options += " --script - " + quoted("<" + input.string()) + recordingClock(stored);
  }
  // BLASTER is unset so that the machine's own setting for its card applies wherever it runs.
  const HeadlessRun run =
      testing_support::runHeadless(directory, script, options, {"-BLASTER"}, program);
  standardError = run.standardError;
  return {std::to_string(run.exitStatus) + "\n",
          testing_support::compactTranscript(run.transcript()), run.ports(),
          sha256Lines(directory, outputNames(directory))};
}

// Fails the test in one assertion that lists each way `got` departs from `expected`, named after
// the stored files; `whose` says whose outputs `expected` are.
void expectSameOutputs(const std::string& session, const Outputs& expected, const Outputs& got,
                       const std::string& whose) {
  const std::string differences[] = {
      firstDifference(session + ".status", expected.status, got.status),
      firstDifference(session + ".transcript", expected.transcript, got.transcript),
      firstDifference(session + ".ports", expected.ports, got.ports),
      firstDifference(session + ".sha256", expected.hashes, got.hashes) +
          unmatchedFiles(expected.hashes, got.hashes),
  };
  std::string report;
  for (const std::string& difference : differences) {
    if (!difference.empty()) report += "\n" + difference;
  }
  if (!report.empty()) {
    ADD_FAILURE() << commandLine(programUnderTest()) << " departs from " << whose << ":" << report;
  }
}

// On a failure says where the run's files are kept, else removes them.
void keepOnFailure(const fs::path& directory, const std::string& standardError) {
  if (::testing::Test::HasFailure()) {
    if (!standardError.empty()) std::printf("standard error:\n%s", standardError.c_str());
    testing_support::runDirectories().keep(directory);
    std::printf("run files kept in %s; if the change is meant, `make golden` stores them\n",
                directory.string().c_str());
  } else {
    std::error_code ignored;
    fs::remove_all(directory, ignored);
    fs::remove(directory.string() + ".input", ignored);
  }
}

class GoldenRun : public ::testing::TestWithParam<std::tuple<std::string, ScriptSource>> {};

// From a script file, with either line ends: the stored outputs, byte for byte.
TEST_P(GoldenRun, GivesTheStoredOutputs) {
  const auto [session, source] = GetParam();
  const fs::path stored = goldenDirectory / session;
  for (const char* ending : {".script", ".status", ".transcript", ".ports", ".sha256"}) {
    ASSERT_TRUE(fs::exists(stored.string() + ending))
        << stored.string() << ending << " is missing; `make golden` writes the expected files";
  }
  fs::path directory;
  std::string standardError;
  const Outputs got =
      runSession(session, source, programUnderTest(), "tested", directory, standardError);
  expectSameOutputs(session, storedOutputs(session), got, "the stored outputs");
  keepOnFailure(directory, standardError);
}

class GoldenRunFromStandardInput : public ::testing::TestWithParam<std::string> {};

// From standard input a wait counts from the next input wait, so the outputs are not the file's:
// they are this build's own from the same input, with line feeds; CR LF line ends give the same,
// and so does the program under test when it is another build.
TEST_P(GoldenRunFromStandardInput, GivesThisBuildsOutputsWithEitherLineEnds) {
  const std::string session = GetParam();
  const Program tested = programUnderTest();
  const bool testsThisBuild = tested.command == Program().command;
  fs::path referenceDirectory;
  std::string referenceError;
  const Outputs reference = runSession(session, ScriptSource::standardInput, Program(), "build",
                                       referenceDirectory, referenceError);
  // A run that ended at its start would make the two alike for nothing.
  EXPECT_GT(linesOf(reference.transcript).size(), 10u) << referenceError;
  std::vector<ScriptSource> sources = {ScriptSource::standardInputWithCrlf};
  if (!testsThisBuild) sources.insert(sources.begin(), ScriptSource::standardInput);
  for (const ScriptSource source : sources) {
    const bool crlf = source == ScriptSource::standardInputWithCrlf;
    SCOPED_TRACE(crlf ? "script from standard input with CR LF line ends"
                      : "script from standard input with line feeds");
    fs::path directory;
    std::string standardError;
    const Outputs got = runSession(session, source, tested, "tested", directory, standardError);
    expectSameOutputs(session, reference, got, "this build's run from standard input");
    keepOnFailure(directory, standardError);
  }
  keepOnFailure(referenceDirectory, referenceError);
}

// Test names allow letters, digits and underscores only.
std::string testName(std::string name) {
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::string fileRunName(const ::testing::TestParamInfo<GoldenRun::ParamType>& run) {
  const bool crlf = std::get<1>(run.param) == ScriptSource::fileWithCrlf;
  return testName(std::get<0>(run.param) + (crlf ? "_crlf" : ""));
}

std::string sessionName(const ::testing::TestParamInfo<std::string>& run) {
  return testName(run.param);
}

INSTANTIATE_TEST_SUITE_P(Sessions, GoldenRun,
                         ::testing::Combine(::testing::ValuesIn(goldenSessions),
                                            ::testing::Values(ScriptSource::file,
                                                              ScriptSource::fileWithCrlf)),
                         fileRunName);
INSTANTIATE_TEST_SUITE_P(Sessions, GoldenRunFromStandardInput, ::testing::ValuesIn(goldenSessions),
                         sessionName);

}  // namespace
