// UTF-8 checks shared by every reader of configuration-family files: byte
// validation with positioned messages and byte-order-mark stripping. Case and
// white-space rules live in ascii.h and unicode.h.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace tw::text {

// Where and how a byte sequence stops being UTF-8.
struct Utf8Error {
  std::size_t index = 0;   // byte offset where the offending sequence starts
  std::size_t length = 0;  // bytes of its maximal invalid subpart; 0 = cut off by the end

  // "invalid utf-8 sequence of {length} bytes from index {index}", or, when the
  // text ends inside a sequence, "incomplete utf-8 byte sequence from index {index}".
  std::string text() const;

  friend bool operator==(const Utf8Error&, const Utf8Error&) = default;
};

// Checks that `bytes` is well-formed UTF-8 (no overlongs, surrogates or code
// points above U+10FFFF) and reports the first fault.
[[nodiscard]] std::expected<void, Utf8Error> validate_utf8(std::string_view bytes);

// The longest prefix of `text` of at most `max_bytes` bytes that does not cut
// a character: when the byte at the cut is a continuation byte (80..BF), the
// cut moves back until it is not.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

// Appends the UTF-8 form of code point `cp` (at most U+10FFFF; surrogates
// are the caller's to keep out).
void append_utf8(std::string& out, char32_t cp);

// Drops every leading U+FEFF (any number of them); the rest is untouched.
std::string_view strip_leading_boms(std::string_view text);

}  // namespace tw::text
