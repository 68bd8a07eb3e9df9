// Files of the current directory, opened for binary access by number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The lowest file number not in use.
int freeFileNumber();
// Opens `name` (letter case not minded) for reading and writing; a missing file is created empty.
void openFile(std::string_view name, int number);
// Closes a file.
void closeFile(int number);
// Closes every open file.
void closeAllFiles();
// The file's length in bytes.
int32_t fileLength(int number);
// The offset of the next byte to read.
int32_t filePosition(int number);
// Sets the offset of the next byte to read.
void seekFile(int number, int32_t offset);
// Reads `count` bytes at the current offset and moves past them; bytes past the end read as 0.
std::string readBytes(int number, int32_t count);
// Reads `count` bytes from `offset` and moves past them.
std::string readBytesAt(int number, int32_t offset, int32_t count);
