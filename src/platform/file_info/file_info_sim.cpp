/*
 * Looks a file's description up in the desktop state, under its lock.
 */
#include <mutex>

#include "core/base/text/ascii.h"
#include "platform/detail/state.h"
#include "platform/file_info/file_info.h"

namespace tw::platform {

std::optional<std::string> version_description(std::string_view path) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  // Keys must be stored in lower case, or this search misses them.
  const auto it = s.file_descriptions.find(text::ascii_lower(path));
  if (it == s.file_descriptions.end()) return std::nullopt;
  return it->second;
}

}  // namespace tw::platform
