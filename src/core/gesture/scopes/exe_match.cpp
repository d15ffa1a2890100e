#include "core/gesture/scopes/exe_match.h"

#include "core/base/text/ascii.h"

namespace tw {

namespace {
// Bytes, not code points: no UTF-8 sequence holds either byte.
constexpr std::string_view kSeparators = "\\/";
}  // namespace

std::string_view exe_file_name(std::string_view path) {
  const std::size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

bool exe_matches(std::string_view exe, std::string_view path) {
  // An empty `exe` would otherwise match a path that ends in a separator.
  if (exe.empty()) return false;
  const bool whole_path = exe.find_first_of(kSeparators) != std::string_view::npos;
  return text::ascii_iequals(exe, whole_path ? path : exe_file_name(path));
}

}  // namespace tw
