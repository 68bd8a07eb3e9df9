// The one deleter that closes a C file, shared by every layer that holds a std::FILE.
#pragma once

#include <cstdio>

namespace host {

// Closes the file a std::unique_ptr holds, so that each file is closed on every path out.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace host
