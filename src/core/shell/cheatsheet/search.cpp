/*
 * Turns pinyin_match's answer into a rank where the smaller number is the better match: an absent
 * result becomes 2, and the flag inside a present one separates 0 from 1.
 */
#include "core/shell/cheatsheet/search.h"

#include "core/shell/cheatsheet/pinyin_match.h"
#include "core/shell/cheatsheet/pinyin_table.h"

namespace tw::cheatsheet {

int search_match(std::string_view name, std::string_view query, const PinyinReadings& readings) {
  if (name.empty() && !query.empty()) return 2;
  const std::optional<bool> starts_later = pinyin_match(name, query, readings);
  if (!starts_later) return 2;
  return *starts_later ? 1 : 0;
}

int search_match(std::string_view name, std::string_view query) {
  return search_match(name, query, pinyin_table());
}

}  // namespace tw::cheatsheet
