// Paths between the system and our APIs: a std::filesystem::path holds the
// system's own form (UTF-16 on Windows), every API of ours speaks UTF-8.
// Build a path from text only through these, never from a std::string
// directly (that reads the bytes in the C library's code page on Windows).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::files {

// The path that UTF-8 `text` names; kInvalidArgument when it is not UTF-8.
[[nodiscard]] Result<std::filesystem::path> path_from_utf8(std::string_view text);

// The UTF-8 name of `path`; kInvalidArgument when it has none (a lone
// surrogate on Windows, bytes that are not UTF-8 on Linux): such a name is
// never replaced by a look-alike.
[[nodiscard]] Result<std::string> path_to_utf8(const std::filesystem::path& path);

// For messages only: the UTF-8 name, or one with U+FFFD for each unit that
// has no UTF-8 form.
std::string path_text(const std::filesystem::path& path);

}  // namespace tw::files
