#include "core/config/i18n/table.h"

#include <map>
#include <utility>

#include "core/base/json/reader.h"

namespace tw::i18n {

Table Table::parse(std::string_view json) {
  Table table;
  // A broken table is empty so that every lookup falls back; nothing to report at run time.
  auto read = json::read<std::map<std::string, std::string>>(json);
  if (!read) return table;
  table.messages_.reserve(read->size());
  while (!read->empty()) {
    auto node = read->extract(read->begin());
    table.messages_.emplace(std::move(node.key()), std::move(node.mapped()));
  }
  return table;
}

std::optional<std::string_view> Table::find(std::string_view key) const {
  const auto it = messages_.find(key);
  if (it == messages_.end()) return std::nullopt;
  return std::string_view(it->second);
}

}  // namespace tw::i18n
