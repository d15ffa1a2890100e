// The built-in pinyin readings of CJK ideographs, made at build time from the
// Unihan readings of Debian's unicode-data by tools/pinyin_table_gen. Matching
// lives in pinyin_match.h.
#pragma once

#include <array>

#include "core/shell/cheatsheet/pinyin_readings.h"

namespace tw {

// An inclusive range of code points.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

// The blocks the table covers, ascending: CJK Unified Ideographs Extension A,
// CJK Unified Ideographs, CJK Compatibility Ideographs. Characters elsewhere
// have no readings.
inline constexpr std::array<CodePointRange, 3> kPinyinRanges{{
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xF900, 0xFAFF},
}};

// Returns the built-in table. A character's readings come in this order: its
// kMandarin readings, then those of kHanyuPinyin, kXHC1983 and kTGHZ2013 not
// given yet, each without tone marks (ü and ê kept). Read-only; any thread.
const PinyinReadings& pinyin_table();

}  // namespace tw
