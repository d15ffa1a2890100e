// Seeded random mutations of translation tables and message templates: a
// table holds exactly the members of a text that is one object of strings
// (the last of a repeated key) and nothing otherwise; filling a template
// without arguments leaves it as it is.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/config/i18n/placeholder.h"
#include "core/config/i18n/table.h"
#include "support/mutations.h"

namespace tw::i18n {
namespace {

// What the table of `text` must hold; none when it must be empty.
std::optional<std::map<std::string, std::string>> expected_members(std::string_view text) {
  const json::Parsed<json::Value> value = json::parse(text);
  if (!value || !value->is_object()) return std::nullopt;
  std::map<std::string, std::string> members;
  for (const json::Member& m : value->as_object()) {
    if (!m.value.is_string()) return std::nullopt;
    members[m.key] = m.value.as_string();
  }
  return members;
}

TEST(TableFuzz, ATableHoldsTheMembersOfAnObjectOfStringsOrNothing) {
  testing::Mutator mutator(
      {"{\"a\": \"\\u00e9\\n{x}\", \"b\": \"\", \"a.b_1\": \"\xE4\xB8\xAD\"} \r\n\t",
       R"({"tray.quit": "Quit", "tray.pause": "Pause {name}", "n.one": "{count} file"})",
       R"({"k": "1", "k": "2", "x": "{a}{b}{"})"},
      {"{", "}", "[", "]", ",", ":", "\"", "null", "\"k\"", "\\u", "\\ud800", "{name}", "\t"},
      20261231);
  const TextArg args[] = {{"name", "{name}"}, {"count", "3"}, {"a", ""}};
  for (int i = 0; i < 3000; ++i) {
    const std::string text = mutator.next();
    SCOPED_TRACE(text);
    const Table table = Table::parse(text);
    const auto members = expected_members(text);
    if (!members) {
      EXPECT_EQ(table.size(), 0u);
      continue;
    }
    EXPECT_EQ(table.size(), members->size());
    for (const auto& [key, message] : *members) {
      EXPECT_EQ(table.find(key), message);
      EXPECT_EQ(fill_placeholders(message, {}), message);
      (void)fill_placeholders(message, args);
    }
  }
}

}  // namespace
}  // namespace tw::i18n
