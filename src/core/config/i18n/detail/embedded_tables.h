// The translation tables built into the program: the bytes of each
// src/core/config/i18n/tables/<code>.json, embedded by CMake at build time.
#pragma once

#include <span>
#include <string_view>

namespace tw::i18n::detail {

struct EmbeddedFile {
  std::string_view stem;   // the language code: "zh-CN", "en-US", …
  std::string_view bytes;  // the file's text, static storage
};

// Every embedded table file, in file-name order.
std::span<const EmbeddedFile> embedded_tables();

}  // namespace tw::i18n::detail
