# The notices' words from host/notice_texts.txt: notice_texts_read() reads them for the window's
# header and the page's script; each is written by a function of its own below.

set(KOPFLOS_NOTICE_TEXTS ${CMAKE_CURRENT_LIST_DIR}/../host/notice_texts.txt)

# Sets NAMES to the texts' names and, for each NAME, NAME_de and NAME_en in the caller's scope.
function(notice_texts_read names)
  file(STRINGS ${KOPFLOS_NOTICE_TEXTS} lines ENCODING UTF-8 REGEX "^[^#]")
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z]+) \\| ([^|]+) \\| ([^|]+)$")
      message(FATAL_ERROR "${KOPFLOS_NOTICE_TEXTS}: '${line}' is not NAME | GERMAN | ENGLISH")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(german "${CMAKE_MATCH_2}")
    set(english "${CMAKE_MATCH_3}")
    # Both languages go into C++ and JavaScript literals as they stand.
    if("${german}${english}" MATCHES "[\"\\\\]")
      message(FATAL_ERROR "${KOPFLOS_NOTICE_TEXTS}: '${name}' holds a quote or a backslash")
    endif()
    list(APPEND found ${name})
    set(${name}_de "${german}" PARENT_SCOPE)
    set(${name}_en "${english}" PARENT_SCOPE)
  endforeach()
  set(${names} ${found} PARENT_SCOPE)
endfunction()

# Writes HEADER: the texts as host::NoticeTexts, one constant for each language.
function(notice_texts_write_header header)
  notice_texts_read(names)
  set(members "")
  set(german "")
  set(english "")
  foreach(name IN LISTS names)
    string(APPEND members "  std::string_view ${name};\n")
    string(APPEND german "    .${name} = \"${${name}_de}\",\n")
    string(APPEND english "    .${name} = \"${${name}_en}\",\n")
  endforeach()
  # Written only when the texts change, so that nothing is built anew for nothing.
  file(CONFIGURE OUTPUT ${header} @ONLY CONTENT
    "// The notices' words from host/notice_texts.txt, in UTF-8; written by CMake.
#pragma once

#include <string_view>

namespace host {

// What the window says to the player, in one language.
struct NoticeTexts {
@members@};

// The German words, as the game speaks.
inline constexpr NoticeTexts germanNoticeTexts{
@german@};

// The English words.
inline constexpr NoticeTexts englishNoticeTexts{
@english@};

}  // namespace host
")
endfunction()

# Sets SCRIPT to a script that defines kopflosNoticeTexts, the texts by language ("de", "en").
function(notice_texts_script script)
  notice_texts_read(names)
  set(german "")
  set(english "")
  foreach(name IN LISTS names)
    string(APPEND german "    ${name}: \"${${name}_de}\",\n")
    string(APPEND english "    ${name}: \"${${name}_en}\",\n")
  endforeach()
  set(${script} "// The notices' words from host/notice_texts.txt, as the window says them.
\"use strict\";
const kopflosNoticeTexts = {
  de: {
${german}  },
  en: {
${english}  },
};
" PARENT_SCOPE)
endfunction()
