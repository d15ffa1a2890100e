// The source of pinyin readings that search matching consults: an interface
// from a character to its ordered readings. The built-in table is in
// pinyin_table.h; tests supply their own.
#pragma once

#include <span>
#include <string_view>

namespace tw {

// A character's pinyin readings. Each reading is one syllable in plain form:
// lower-case ASCII letters plus ü (U+00FC) and ê (U+00EA), no tone marks.
class PinyinReadings {
 public:
  virtual ~PinyinReadings() = default;

  // Returns the readings of `c`, primary first; empty for a character without
  // any (Latin letters, digits, kana, …). The views live as long as `*this`.
  virtual std::span<const std::u32string_view> readings(char32_t c) const = 0;
};

}  // namespace tw
