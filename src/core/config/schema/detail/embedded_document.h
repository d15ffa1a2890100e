// The built-in configuration document (src/core/config/schema/default_config.json),
// embedded by CMake at build time as bytes.
#pragma once

#include <span>
#include <string_view>

namespace tw::schema::detail {

struct EmbeddedFile {
  std::string_view stem;   // "default_config"
  std::string_view bytes;  // the file's text, static storage
};

std::span<const EmbeddedFile> embedded_documents();

}  // namespace tw::schema::detail
