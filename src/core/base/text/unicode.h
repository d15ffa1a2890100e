// Unicode text rules: White_Space trimming, letters and digits, and full
// lower-casing, the same in every locale, from tables made at build time
// from Debian's unicode-data.
// Inputs are UTF-8; ill-formed bytes are never white space. UTF-8 reading and
// writing lives in utf8.h.
#pragma once

#include <string>
#include <string_view>

namespace tw::text {

// Returns `text` without the leading and trailing characters that have the
// Unicode White_Space property (space, tab, U+3000, U+00A0, …). Borrows `text`.
std::string_view trim_white_space(std::string_view text);

// Whether the code point has the White_Space property.
bool is_white_space(char32_t code_point);

// Whether the code point is a letter (General_Category L*) or a decimal digit
// (Nd) of any script.
bool is_letter_or_digit(char32_t code_point);

// Lower-cases the whole text with the full mappings and their context rules
// (a final capital sigma becomes "ς"); U+0130 becomes "i" + U+0307.
// Ill-formed bytes are copied unchanged.
std::string lower_case(std::string_view text);

// Lower-cases one character at a time with the full mappings and no context
// rule (every capital sigma becomes "σ"); returns the resulting scalar values,
// so one character may give several (U+0130 → U+0069 U+0307). An ill-formed
// byte sequence gives U+FFFD.
std::u32string lower_case_scalars(std::string_view text);

}  // namespace tw::text
