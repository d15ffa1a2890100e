// Whether the foreground program is one the user listed in excluded_apps,
// forgiving case, folders, trailing slashes, surrounding white space and the
// ".exe" or ".app" ending. Pure.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tw::labs {

// The compared form of a program name or path: White_Space trimmed, trailing
// "/" dropped, the part after the last "/" or "\", lower-cased (full Unicode
// mapping), then trailing ".exe" and after them trailing ".app" removed.
std::string app_key(std::string_view name);

// True at the first entry whose key e is not empty and equals the key p of
// `program`, or ends p right after a ".".
bool is_excluded_app(std::span<const std::string> entries, std::string_view program);

}  // namespace tw::labs
