/*
 * Converts texts one code point at a time and replaces malformed input instead of failing. The
 * functions that read UTF-8 share one decoder, which moves the caller's index forward, so their
 * results agree: entry k of utf8_char_ends belongs to character k of to_utf32. The way back to
 * UTF-8 joins surrogate pairs here and leaves the byte encoding to text::append_utf8.
 */
#include "platform/text/utf16.h"

#include <cstdint>

#include "core/base/text/utf8.h"

namespace tw::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`; a malformed one yields U+FFFD and
// consumes one byte.
char32_t decode_utf8(std::string_view s, std::size_t& i) {
  // `i` must be below the size. Every path moves it on by at least one byte, which is what ends
  // the callers' loops.
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = 0;
  char32_t c = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // A cut-off sequence gives one U+FFFD per byte: E2 82 at the end of the text gives two.
  if (i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // `min` refuses overlong forms: C0 80 decodes to 0, below 0x80.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return c;
}

}  // namespace

std::u16string to_utf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = decode_utf8(utf8, i);
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      const char32_t v = c - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::u32string to_utf32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out += decode_utf8(utf8, i);
  return out;
}

std::vector<std::size_t> utf8_char_ends(std::string_view utf8) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    decode_utf8(utf8, i);
    out.push_back(i);
  }
  return out;
}

std::string to_utf8(std::u16string_view utf16, std::size_t max_units) {
  std::string out;
  const std::size_t n = std::min(utf16.size(), max_units);
  for (std::size_t i = 0; i < n;) {
    const char16_t u = utf16[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    // Looks past `n` on purpose, so a pair cut by the limit is dropped whole instead of its first
    // half becoming U+FFFD.
    const bool low_next = i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
    if (high && low_next) {
      if (i + 2 > n) break;  // the pair does not fit in the limit
      text::append_utf8(
          out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00));
      i += 2;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      text::append_utf8(out, kReplacement);
      ++i;
    } else {
      text::append_utf8(out, u);
      ++i;
    }
  }
  return out;
}

}  // namespace tw::platform
