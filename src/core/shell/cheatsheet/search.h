// How well a gesture's name answers the gesture list's search line.
#pragma once

#include <string_view>

#include "core/shell/cheatsheet/pinyin_readings.h"

namespace tw::cheatsheet {

// 0: matches from the name's first character; 1: matches further in; 2: no
// match (always for an empty name and a non-empty query). Chinese characters
// may be typed as pinyin, as pinyin_match allows.
int search_match(std::string_view name, std::string_view query, const PinyinReadings& readings);
// As above, with the built-in pinyin table.
int search_match(std::string_view name, std::string_view query);

}  // namespace tw::cheatsheet
