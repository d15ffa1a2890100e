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

Utf8Char detail::decode_utf8_sequence(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  const auto need = static_cast<std::uint8_t>(sequence_length(lead));
  if (need == 0) return {0, 1, Utf8Status::kInvalid};
  // The lead keeps 7 - need payload bits.
  char32_t code_point = lead & (0x7Fu >> need);
  for (std::uint8_t k = 1; k < need; ++k) {
    if (at + k >= text.size()) return {0, k, Utf8Status::kTruncated};
    const auto b = static_cast<std::uint8_t>(text[at + k]);
    bool ok = is_continuation(b);
    if (k == 1) {
      const SecondByteRange r = second_byte_range(lead);
      ok = b >= r.lo && b <= r.hi;
    }
    if (!ok) return {0, k, Utf8Status::kInvalid};
    code_point = (code_point << 6) | (b & 0x3Fu);
  }
  return {code_point, need, Utf8Status::kWellFormed};
}

Utf8Char decode_utf8_before(std::string_view text, std::size_t end) {
  constexpr Utf8Char kNone{0, 0, Utf8Status::kInvalid};
  if (end == 0) return kNone;
  // A character has at most three continuation bytes; its lead is the first
  // byte before `end` that is not one.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && is_continuation(static_cast<std::uint8_t>(text[start]))) {
    --start;
  }
  const Utf8Char c = decode_utf8(text.substr(0, end), start);
  if (c.status != Utf8Status::kWellFormed || c.length != end - start) return kNone;
  return c;
}

std::expected<void, Utf8Error> validate_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Utf8Char c = decode_utf8(bytes, i);
    switch (c.status) {
      case Utf8Status::kWellFormed:
        break;
      case Utf8Status::kInvalid:
        return std::unexpected(Utf8Error{i, c.length});
      case Utf8Status::kTruncated:
        return std::unexpected(Utf8Error{i, 0});
    }
    i += c.length;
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
  // Built whole and appended once: one size check instead of one per byte.
  char bytes[4];
  std::size_t n = 0;
  const auto put = [&](char32_t b) { bytes[n++] = static_cast<char>(b); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
  out.append(bytes, n);
}

std::string_view strip_leading_boms(std::string_view text) {
  while (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return text;
}

std::string valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char c = decode_utf8(bytes, i);
    if (c.status == Utf8Status::kWellFormed) {
      out.append(bytes.substr(i, c.length));
    } else {
      append_utf8(out, U'\uFFFD');
    }
    i += c.length;
  }
  return out;
}

}  // namespace tw::text
