// Key mapping of the web page: a keyboard event of the page as the PC key it stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host::web {

// What the page's keyboard event says: `key` is what the layout made of it ("j", "J",
// "ArrowUp", "Escape"), `code` the key's place on the keyboard ("KeyJ", "Numpad8", "Digit1").
struct PageKey {
  std::string_view key;
  std::string_view code;
  bool ctrl = false;
  bool alt = false;
};

// The BIOS word the PC would put in its buffer for the key, or none for a key it ignores.
std::optional<uint16_t> biosWordForPageKey(const PageKey& pageKey);

}  // namespace host::web
