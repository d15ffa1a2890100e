// The program icon's file embedded by CMake (cmake/embed_files.cmake) for
// the settings window; program_icon.h is its reader.
#pragma once

#include <span>
#include <string_view>

namespace tw::settings::detail {

struct EmbeddedFile {
  std::string_view key;    // the file's stem
  std::string_view bytes;  // static storage
};

std::span<const EmbeddedFile> embedded_icon_files();

}  // namespace tw::settings::detail
