// Matches a search query against a text where a Chinese character may be typed
// as its pinyin reading, its initial, or, at the end, any beginning of one.
// The readings come from a PinyinReadings; the built-in one by default.
#pragma once

#include <optional>
#include <string_view>

#include "core/shell/cheatsheet/pinyin_readings.h"

namespace tw {

// Decides whether `query` matches `text` (both UTF-8, lower-cased here one
// character at a time). Returns nothing when it matches nowhere, else
// `starts_later`: false when a match begins at the first character, true when
// the first match begins later. An empty query matches every text with false.
// Never fails; inputs of any length run in bounded stack space, and the work
// is bounded by one visit per (text index, query position) pair.
std::optional<bool> pinyin_match(std::string_view text, std::string_view query,
                                 const PinyinReadings& readings);

// As above, with the built-in table of pinyin_table.h.
std::optional<bool> pinyin_match(std::string_view text, std::string_view query);

}  // namespace tw
