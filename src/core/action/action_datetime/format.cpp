#include "core/action/action_datetime/format.h"

#include <array>
#include <iterator>

#include <fmt/format.h>

namespace tw {

namespace {

// Tokens in the order they are tried; each prints one field zero-padded.
struct Token {
  std::string_view text;
  std::uint8_t LocalDateTime::*small_field;  // null for the year
  int width;
};
constexpr std::array<Token, 6> kTokens = {{
    {"YYYY", nullptr, 4},
    {"MM", &LocalDateTime::month, 2},
    {"DD", &LocalDateTime::day, 2},
    {"HH", &LocalDateTime::hour, 2},
    {"mm", &LocalDateTime::minute, 2},
    {"ss", &LocalDateTime::second, 2},
}};

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  return kDays[static_cast<std::size_t>(month - 1)];
}

bool is_valid(const LocalDateTime& t) {
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > days_in_month(t.year, t.month)) return false;
  return t.hour <= 23 && t.minute <= 59 && t.second <= 60;
}

}  // namespace

Result<std::string> format_datetime(std::string_view pattern, const LocalDateTime& when) {
  if (!is_valid(when)) return fail(ErrorCode::kInvalidArgument, "Invalid local date/time");
  std::string out;
  out.reserve(pattern.size() + 8);
  bool quoted = false;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("''")) {
      out += '\'';
      i += 2;
      continue;
    }
    if (rest[0] == '\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    const Token* token = nullptr;
    if (!quoted) {
      for (const Token& t : kTokens) {
        if (rest.starts_with(t.text)) {
          token = &t;
          break;
        }
      }
    }
    if (token == nullptr) {
      // Tokens and quotes are ASCII, so copying bytes keeps multi-byte characters whole.
      out += rest[0];
      ++i;
      continue;
    }
    const int value = token->small_field ? when.*(token->small_field) : when.year;
    fmt::format_to(std::back_inserter(out), "{:0{}}", value, token->width);
    i += token->text.size();
  }
  if (quoted) return fail(ErrorCode::kInvalidArgument, "Unclosed quote in date/time pattern");
  return out;
}

}  // namespace tw
