// Reads the bytes of key scripts from files, standard input and streams.
#include "session/script_reader.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "host/host.h"
#include "host/native_file.h"
#include "session/descriptor_wait.h"

namespace session {
namespace {

// Reads a descriptor a block at a time; a pipe hands over what has come so far, so a word typed
// by another program is seen as soon as it is written.
class DescriptorReader : public ScriptReader {
 public:
  // `failure` begins the message of a failed read, `shownName` names the script in messages.
  // A `stopDescriptor` that turns readable ends the script in place of the read waited for.
  DescriptorReader(int descriptor, bool owned, std::string shownName, std::string failure,
                   int stopDescriptor = -1)
      : descriptor_(descriptor),
        stopDescriptor_(stopDescriptor),
        owned_(owned),
        shownName_(std::move(shownName)),
        failure_(std::move(failure)) {}
  ~DescriptorReader() override {
    if (owned_) ::close(descriptor_);
  }
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;

  int get() override {
    if (position_ == filled_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_++]);
  }

  void unget() override {
    if (position_ > 0) --position_;
  }

  std::string name() const override { return shownName_; }

  // Reads the next block; false once the end has been read.
  bool fill() {
    // A terminal may give more after an end of file; the script has ended all the same.
    if (ended_) return false;
    for (;;) {
      if (stopped()) {
        ended_ = true;
        return false;
      }
      const ssize_t got = ::read(descriptor_, buffer_.data(), buffer_.size());
      if (got > 0) {
        filled_ = static_cast<std::size_t>(got);
        position_ = 0;
        return true;
      }
      if (got == 0) {
        ended_ = true;
        return false;
      }
      if (errno != EINTR) throw host::Stop{2, failure_ + ": " + std::strerror(errno)};
    }
  }

 private:
  // Waits until the file has bytes or the stop descriptor turns readable; whether it did.
  bool stopped() const {
    if (stopDescriptor_ < 0) return false;
    return stoppedBeforeReadable(descriptor_, stopDescriptor_);
  }

  int descriptor_;
  int stopDescriptor_;
  bool owned_;
  std::string shownName_;
  std::string failure_;
  std::array<char, 65536> buffer_{};
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
};

class StreamReader : public ScriptReader {
 public:
  explicit StreamReader(std::istream& input) : input_(input) {}

  int get() override {
    const int c = input_.get();
    if (c != std::char_traits<char>::eof()) return c;
    if (input_.bad()) throw host::Stop{2, "cannot read script: read failed"};
    return -1;
  }

  void unget() override { input_.unget(); }

 private:
  std::istream& input_;
};

}  // namespace

std::unique_ptr<ScriptReader> openScriptFile(const std::string& path, const std::string& what,
                                             int stopDescriptor) {
  const std::string shownName = what + " '" + path + "'";
  const std::string failure = "cannot read " + shownName;
  const int descriptor = host::openForReading(host::pathFromUtf8(path));
  if (descriptor < 0) throw host::Stop{2, failure + ": " + std::strerror(errno)};
  auto reader =
      std::make_unique<DescriptorReader>(descriptor, true, shownName, failure, stopDescriptor);
  // A folder opens but cannot be read, nor can /proc/self/mem: found out here, before the run.
  reader->fill();
  return reader;
}

std::unique_ptr<ScriptReader> standardInputReader() {
  readStandardInputAsBytes();
  return std::make_unique<DescriptorReader>(STDIN_FILENO, false, "script",
                                            "cannot read script from standard input");
}

std::unique_ptr<ScriptReader> streamReader(std::istream& input) {
  return std::make_unique<StreamReader>(input);
}

}  // namespace session
