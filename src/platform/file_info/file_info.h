// What a file's version resource says about it: the FileDescription string
// of the first language and code page its translation table lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::platform {

// The string as stored (it may end in NULs or spaces); none when the file
// cannot be read or has no version resource, translation entry or such
// string.
std::optional<std::string> version_description(std::string_view path);

}  // namespace tw::platform
