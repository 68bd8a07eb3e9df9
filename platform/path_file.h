// A C stream opened by a path in the platform's own form: wide on Windows, bytes elsewhere.
#pragma once

#include <cstdio>
#include <filesystem>

// Opens `path` as std::fopen opens a file with `mode`; null if it cannot.
std::FILE* openPathFile(const std::filesystem::path& path, const char* mode);
