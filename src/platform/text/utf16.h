// UTF-8 ⇄ UTF-16 at the platform boundary: the system keeps texts in UTF-16,
// the API hands out UTF-8. Invalid sequences become U+FFFD both ways.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform {

std::u16string to_utf16(std::string_view utf8);
// The code points of a UTF-8 text.
std::u32string to_utf32(std::string_view utf8);
// The byte offset where each code point of to_utf32(utf8) ends in `utf8`.
std::vector<std::size_t> utf8_char_ends(std::string_view utf8);
// Converts at most `max_units` UTF-16 units, never splitting a pair.
std::string to_utf8(std::u16string_view utf16, std::size_t max_units = std::u16string_view::npos);

}  // namespace tw::platform
