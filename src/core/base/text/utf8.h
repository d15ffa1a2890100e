// UTF-8 reading and writing: byte validation with positioned messages (shared
// by every reader of configuration-family files), reading one character at a
// time, and byte-order-mark stripping. Case and white-space rules live in
// ascii.h and unicode.h.
#pragma once

#include <cstddef>
#include <cstdint>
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

// How the bytes read as one character turned out.
enum class Utf8Status : std::uint8_t {
  kWellFormed,
  kInvalid,    // a maximal invalid subpart
  kTruncated,  // a valid beginning that the end of the text cuts off
};

// One character read from UTF-8 text.
struct Utf8Char {
  char32_t code_point = 0;  // its scalar value when well-formed, else 0
  std::uint8_t length = 0;  // bytes read: 1-4, at least 1 when ill-formed
  Utf8Status status = Utf8Status::kWellFormed;

  friend bool operator==(const Utf8Char&, const Utf8Char&) = default;
};

// Reads the character that starts at byte `at` of `text` (at < size). An
// ill-formed sequence is read as its maximal subpart, so a reader that steps
// by `length` sees every byte once and never swallows a character after it.
Utf8Char decode_utf8(std::string_view text, std::size_t at);

// Reads the character that ends right before byte `end` of `text`: status
// kInvalid and length 0 when `end` is 0 or the bytes before it are not one
// whole well-formed character.
Utf8Char decode_utf8_before(std::string_view text, std::size_t end);

// The longest prefix of `text` of at most `max_bytes` bytes that does not cut
// a character: when the byte at the cut is a continuation byte (80..BF), the
// cut moves back until it is not.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

// Appends the UTF-8 form of code point `cp` (at most U+10FFFF; surrogates
// are the caller's to keep out).
void append_utf8(std::string& out, char32_t cp);

// The bytes as UTF-8, each maximal invalid subpart as one U+FFFD.
std::string valid_utf8(std::string_view bytes);

// Drops every leading U+FEFF (any number of them); the rest is untouched.
std::string_view strip_leading_boms(std::string_view text);

namespace detail {
Utf8Char decode_utf8_sequence(std::string_view text, std::size_t at);
}  // namespace detail

// ASCII is read here, where callers' loops can inline it.
inline Utf8Char decode_utf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, Utf8Status::kWellFormed};
  return detail::decode_utf8_sequence(text, at);
}

}  // namespace tw::text
