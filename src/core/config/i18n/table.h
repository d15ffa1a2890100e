// One language's translation table: key → message, built once from the
// table's JSON text and read-only afterwards. Which table serves a lookup is
// catalog.h's job.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw::i18n {

class Table {
 public:
  Table() = default;

  // Reads `json`, one object whose members are all strings: a repeated key
  // keeps its last value. Any other text gives an empty table; no error.
  static Table parse(std::string_view json);

  // The message of `key` (compared byte for byte), borrowed from the table;
  // allocates nothing.
  std::optional<std::string_view> find(std::string_view key) const;
  std::size_t size() const { return messages_.size(); }

 private:
  // Hashes keys and views alike, so a lookup by view builds no string.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> messages_;
};

}  // namespace tw::i18n
