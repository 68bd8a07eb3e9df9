# The game's data files, listed once in tools/make-assets/data-files.txt: read here into
# KOPFLOS_DATA_FILES for the build and install rules, and written as the header
# tools/make-assets/data_files.h under KOPFLOS_GENERATED_INCLUDE for the generator, the tests and
# the benchmarks.

set(data_files_list ${CMAKE_SOURCE_DIR}/tools/make-assets/data-files.txt)
# Lines starting with # are comments; an empty line names nothing.
file(STRINGS ${data_files_list} KOPFLOS_DATA_FILES REGEX "^[^#]")
# An edited list configures the build anew.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${data_files_list})

set(KOPFLOS_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated/include)
list(LENGTH KOPFLOS_DATA_FILES data_file_count)
set(data_file_entries "")
foreach(name IN LISTS KOPFLOS_DATA_FILES)
  string(APPEND data_file_entries "    \"${name}\",\n")
endforeach()
# Written only when the list changes, so that nothing is built anew for nothing.
file(CONFIGURE OUTPUT ${KOPFLOS_GENERATED_INCLUDE}/tools/make-assets/data_files.h @ONLY CONTENT
  "// The game's data files as listed in tools/make-assets/data-files.txt; written by CMake.
#pragma once

#include <array>
#include <string_view>

// The names of the game's data files, in the order of the list.
inline constexpr std::array<std::string_view, @data_file_count@> dataFileNames = {
@data_file_entries@};
")
