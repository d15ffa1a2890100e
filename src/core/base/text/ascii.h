// ASCII-only case rules for names that are compared ignoring case (settings
// such as "auto", program names). Letters outside ASCII are left as they are;
// Unicode-aware rules live in unicode.h.
#pragma once

#include <string>
#include <string_view>

namespace tw::text {

// True when `a` and `b` are equal after mapping A-Z to a-z; other bytes must match exactly.
bool ascii_iequals(std::string_view a, std::string_view b);

// Returns `text` with A-Z mapped to a-z; every other byte is copied unchanged.
std::string ascii_lower(std::string_view text);
// Returns `text` with a-z mapped to A-Z; every other byte is copied unchanged.
std::string ascii_upper(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other byte.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace tw::text
