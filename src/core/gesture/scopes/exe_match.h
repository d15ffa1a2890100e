// The program-name rule of application scopes and groups: how an `exe` text
// is compared with a program path. Window finding has its own rule
// elsewhere; this one never normalises slashes.
#pragma once

#include <string_view>

namespace tw {

// Returns the part of `path` after its last backslash or slash, or the whole
// path when it holds neither.
std::string_view exe_file_name(std::string_view path);

// Tells whether a scope's `exe` text names the program at `path`. An `exe`
// holding a slash or backslash is compared with the whole path, any other
// with the file name; lengths must be equal in bytes, A-Z equal a-z, every
// other byte must be identical. An empty `exe` matches nothing.
bool exe_matches(std::string_view exe, std::string_view path);

}  // namespace tw
