// Reading decimal integers from text: a whole text as a number, and the
// number that follows a key on its line, as in the header of a clipboard
// "HTML Format" block ("StartFragment:0000000139").
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tw::text {

// The whole of `text` as a decimal `T`: an optional '+' (or, for a signed
// `T`, '-') and then digits only. None when empty, a lone sign, holding any
// other character or out of range.
template <typename T>
std::optional<T> parse_decimal(std::string_view text);

// The number after the first `key` in `text`, up to the next CR or LF:
// white space trimmed, then as parse_decimal. None when no line end follows.
std::optional<std::uint64_t> number_after_key(std::string_view text, std::string_view key);

template <typename T>
std::optional<T> parse_decimal(std::string_view text) {
  static_assert(std::is_integral_v<T>);
  // from_chars takes '-' (for signed types) but not '+'; a '+' may not lead a '-'.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace tw::text
