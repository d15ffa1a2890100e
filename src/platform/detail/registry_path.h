// Key paths as both registry backends keep them. Private to the platform
// module.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::detail {

// Without leading, trailing or doubled separators: "\a\\b\" → "a\b".
std::string normalise_registry_path(std::string_view path);

}  // namespace tw::platform::detail
