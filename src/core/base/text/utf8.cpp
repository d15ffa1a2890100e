#include "core/base/text/utf8.h"

#include <cstdint>

#include <fmt/format.h>

namespace tw::text {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool is_continuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// The allowed range of the second byte depends on the lead byte (Unicode
// table 3-7); later continuation bytes are always 80..BF.
struct SecondByteRange {
  std::uint8_t lo;
  std::uint8_t hi;
};

SecondByteRange second_byte_range(std::uint8_t lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};  // no overlong 3-byte forms
    case 0xED:
      return {0x80, 0x9F};  // no surrogates
    case 0xF0:
      return {0x90, 0xBF};  // no overlong 4-byte forms
    case 0xF4:
      return {0x80, 0x8F};  // nothing above U+10FFFF
    default:
      return {0x80, 0xBF};
  }
}

// Sequence length announced by a lead byte; 0 for bytes that never start one.
std::size_t sequence_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string Utf8Error::text() const {
  if (length == 0) return fmt::format("incomplete utf-8 byte sequence from index {}", index);
  return fmt::format("invalid utf-8 sequence of {} bytes from index {}", length, index);
}

std::expected<void, Utf8Error> validate_utf8(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = at(i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t need = sequence_length(lead);
    if (need == 0) return std::unexpected(Utf8Error{i, 1});
    // The maximal subpart: count the bytes that still form a valid prefix.
    for (std::size_t k = 1; k < need; ++k) {
      if (i + k >= bytes.size()) return std::unexpected(Utf8Error{i, 0});
      const std::uint8_t b = at(i + k);
      bool ok = is_continuation(b);
      if (k == 1) {
        const SecondByteRange r = second_byte_range(lead);
        ok = b >= r.lo && b <= r.hi;
      }
      if (!ok) return std::unexpected(Utf8Error{i, k});
    }
    i += need;
  }
  return {};
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t cut = max_bytes;
  while (cut > 0 && is_continuation(static_cast<std::uint8_t>(text[cut]))) --cut;
  return text.substr(0, cut);
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string_view strip_leading_boms(std::string_view text) {
  while (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

}  // namespace tw::text
