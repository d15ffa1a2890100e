#include "core/base/text/unicode.h"

#include <cstdint>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace tw::text {

namespace {

// "" selects ICU's root locale: the process locale must never change how a
// language tag or a search query is folded (no Turkish dotless i).
constexpr const char* kRootLocale = "";

bool is_white_space(UChar32 c) {
  return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

const std::uint8_t* bytes_of(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  const std::uint8_t* s = bytes_of(text);
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t begin = 0;
  while (begin < length) {
    std::int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    if (!is_white_space(c)) break;
    begin = next;
  }
  std::int32_t end = length;
  while (end > begin) {
    std::int32_t prev = end;
    UChar32 c;
    U8_PREV(s, begin, prev, c);
    if (!is_white_space(c)) break;
    end = prev;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string lower_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower(kRootLocale, 0, icu::StringPiece(text.data(), text.size()), sink,
                            nullptr, status);
  // Case mapping only fails on allocation or on texts above 2 GiB; keep the
  // input rather than hand back a half-mapped text.
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

std::u32string lower_case_scalars(std::string_view text) {
  const std::uint8_t* s = bytes_of(text);
  const auto length = static_cast<std::int32_t>(text.size());
  std::u32string out;
  out.reserve(text.size());
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      out.push_back(U'\uFFFD');
      continue;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
      continue;
    }
    // Mapping the character on its own is what rules out context (final sigma).
    UChar one[2];
    std::int32_t one_length = 0;
    U16_APPEND_UNSAFE(one, one_length, c);
    UChar lowered[8];  // the longest full lower-case mapping is 3 UTF-16 units
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t n = u_strToLower(lowered, 8, one, one_length, kRootLocale, &status);
    if (U_FAILURE(status)) {
      out.push_back(static_cast<char32_t>(c));
      continue;
    }
    for (std::int32_t k = 0; k < n;) {
      UChar32 m;
      U16_NEXT(lowered, k, n, m);
      out.push_back(static_cast<char32_t>(m));
    }
  }
  return out;
}

}  // namespace tw::text
