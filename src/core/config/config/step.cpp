/*
 * Converts the key of a press step between its text, such as "kb:17", and the `StepKey` variant.
 * Reading splits the text at the first colon and lets the category choose how the rest is parsed;
 * writing visits the variant and yields a text that reads back to the same key.
 */
#include "core/config/config/step.h"

#include <fmt/format.h>

#include <limits>
#include <optional>

namespace tw::config {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Reads an optionally signed run of decimal digits that fills the whole text,
// within [lo, hi]. `allow_minus` is false for codes, which have no sign but "+".
std::optional<std::int64_t> parse_decimal(std::string_view text, bool allow_minus, std::int64_t lo,
                                          std::int64_t hi) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || (allow_minus && text.front() == '-'))) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches both an empty text and a lone sign, as in "kb:" or "wheel:-".
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  // Digits are gathered as a positive number, so a negative text is measured against -lo. For
  // wheel notches that is 2147483648, one more than `hi`, and it fits because the arithmetic is
  // 64-bit.
  const std::int64_t limit = negative ? -lo : hi;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    // The check after each digit keeps `magnitude` small enough for the next step: "65536" passes
    // 6553 and fails at the last digit, while "00017" ends as 17.
    magnitude = magnitude * 10 + (c - '0');
    // Leading zeros never overflow; anything past the limit is out of range.
    if (magnitude > limit) return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

std::unexpected<Error> key_error(std::string_view prefix, std::string_view rest) {
  return fail(ErrorCode::kInvalidArgument, fmt::format("{}{}", prefix, rest));
}

}  // namespace

Result<StepKey> step_key_from_text(std::string_view text) {
  // Everything after the first colon belongs to the rest, so "kb:1:2" fails as a bad code, "1:2",
  // not as a bad category.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return key_error("非法键标签: ", text);
  const std::string_view category = text.substr(0, colon);
  const std::string_view rest = text.substr(colon + 1);
  if (category == "kb") {
    auto code = parse_decimal(rest, false, 0, std::numeric_limits<std::uint16_t>::max());
    if (!code) return key_error("非法 VK 码: ", rest);
    // The cast can't lose anything, since the parser has already held the value within 0 to 65535.
    return KeyboardKey{static_cast<std::uint16_t>(*code)};
  }
  if (category == "mouse") {
    auto button = mouse_button_from_name(rest);
    if (!button) return key_error("非法鼠标键: ", rest);
    return MouseKey{*button};
  }
  if (category == "wheel") {
    auto notches = parse_decimal(rest, true, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    if (!notches) return key_error("非法滚轮格数: ", rest);
    return WheelKey{static_cast<std::int32_t>(*notches)};
  }
  return key_error("非法键类别: ", category);
}

std::string step_key_text(const StepKey& key) {
  struct Visitor {
    std::string operator()(const MouseKey& k) const {
      return fmt::format("mouse:{}", mouse_button_name(k.button));
    }
    std::string operator()(const KeyboardKey& k) const { return fmt::format("kb:{}", k.code); }
    std::string operator()(const WheelKey& k) const { return fmt::format("wheel:{}", k.notches); }
  };
  return std::visit(Visitor{}, key);
}

}  // namespace tw::config
