#include "core/os/files/path_text.h"

#include <algorithm>
#include <type_traits>

#include "core/base/text/utf8.h"

namespace tw::files {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The UTF-8 of a native name (bytes on Linux, UTF-16 units on Windows), each
// unit without a UTF-8 form replaced by U+FFFD; `replaced` says if any was.
template <typename Char>
std::string utf8_of(std::basic_string_view<Char> native, bool& replaced) {
  std::string out;
  replaced = false;
  if constexpr (std::is_same_v<Char, char>) {
    while (!native.empty()) {
      const auto valid = text::validate_utf8(native);
      if (valid) {
        out += native;
        break;
      }
      replaced = true;
      out += native.substr(0, valid.error().index);
      text::append_utf8(out, kReplacement);
      native.remove_prefix(valid.error().index + std::max<std::size_t>(valid.error().length, 1));
    }
  } else {
    const auto surrogate = [](char32_t u, char32_t first) {
      return u >= first && u <= first + 0x3FF;
    };
    for (std::size_t i = 0; i < native.size(); ++i) {
      const auto unit = static_cast<char32_t>(native[i]);
      const auto next = i + 1 < native.size() ? static_cast<char32_t>(native[i + 1]) : 0;
      if (surrogate(unit, 0xD800) && surrogate(next, 0xDC00)) {
        text::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
      } else if (surrogate(unit, 0xD800) || surrogate(unit, 0xDC00)) {
        replaced = true;
        text::append_utf8(out, kReplacement);
      } else {
        text::append_utf8(out, unit);
      }
    }
  }
  return out;
}

}  // namespace

Result<std::filesystem::path> path_from_utf8(std::string_view text) {
  if (auto valid = text::validate_utf8(text); !valid) {
    return fail(ErrorCode::kInvalidArgument, "path is not UTF-8: " + valid.error().text());
  }
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

Result<std::string> path_to_utf8(const std::filesystem::path& path) {
  bool replaced = false;
  std::string text = utf8_of(std::basic_string_view(path.native()), replaced);
  if (replaced) return fail(ErrorCode::kInvalidArgument, "path has no UTF-8 form: " + text);
  return text;
}

std::string path_text(const std::filesystem::path& path) {
  bool replaced = false;
  return utf8_of(std::basic_string_view(path.native()), replaced);
}

}  // namespace tw::files
