// Files opened by a path in the platform's own form: wide on Windows, bytes elsewhere.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// The path a UTF-8 name stands for, on every platform (a narrow path is the code page's on
// Windows).
inline std::filesystem::path pathFromUtf8(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// The path's name in UTF-8, on every platform.
inline std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// Opens `path` as std::fopen opens a file with `mode` ("rb", "wb", ...), never inherited by a
// child; null with errno set if it cannot.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// A descriptor that reads `path` in binary, never inherited by a child; -1 with errno set.
int openForReading(const std::filesystem::path& path);

// Makes `path` as a new, empty file, never over one that is there: 0, or the errno of the failure
// (EEXIST when the name is taken).
int createNewFile(const std::filesystem::path& path);

}  // namespace host
