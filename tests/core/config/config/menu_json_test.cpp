#include "core/config/config/menu_json.h"

#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/config/action_json.h"
#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "support/expected_matchers.h"

namespace tw::config {
namespace {

using ::tw::testing::ErrText;

// Reads a menu action holding `items` and writes it back compact.
std::string menu_round_trip(std::string_view items) {
  const std::string text = R"({"type":"menu","columns":1,"items":)" + std::string(items) + "}";
  auto value = json::parse(text);
  if (!value) return "error: " + value.error().text();
  auto action = read_action(*value);
  if (!action) return "error: " + action.error().text();
  return json::to_compact(*action);
}

TEST(MenuJson, ReadsBothItemFormsAndWritesObjects) {
  struct Case {
    std::string_view items;
    std::string_view written;
  };
  const Case cases[] = {
      {R"([{"label":"Copy","action":{"type":"key_sequence","keys":"^c"}}])",
       R"({"type":"menu","columns":1,"items":[{"label":"Copy","action":)"
       R"({"type":"key_sequence","keys":"^c","mode":"down_up","secured":false}}]})"},
      {R"([["Copy",{"type":"shell","script":"dir"}]])",
       R"({"type":"menu","columns":1,"items":[{"label":"Copy","action":)"
       R"({"type":"shell","script":"dir"}}]})"},
      {R"([{"icon":"x","action":{"type":"lua","code":"a"},"label":"A"}])",
       R"({"type":"menu","columns":1,"items":[{"label":"A","action":{"type":"lua","code":"a"}}]})"},
      {R"([{"label":"A","label":"B","action":{"type":"lua","code":"a"}}])",
       R"({"type":"menu","columns":1,"items":[{"label":"B","action":{"type":"lua","code":"a"}}]})"},
      {R"([{"label":"?","action":{"type":"later","z":1,"a":2}}])",
       R"({"type":"menu","columns":1,"items":[{"label":"?","action":{"a":2,"type":"later","z":1}}]})"},
      {R"([["A",{"type":"lua","code":"a"}],["B",{"type":"lua","code":"b"}]])",
       R"({"type":"menu","columns":1,"items":[{"label":"A","action":{"type":"lua","code":"a"}},)"
       R"({"label":"B","action":{"type":"lua","code":"b"}}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(menu_round_trip(c.items), c.written);
  }
}

TEST(MenuJson, RefusesMalformedItems) {
  struct Case {
    std::string_view items;
    std::string_view message;
  };
  const Case cases[] = {
      {R"([{"label":"A"}])", "missing field `action`"},
      {R"([{"action":{"type":"lua","code":"x"}}])", "missing field `label`"},
      {R"([{}])", "missing field `label`"},
      {R"([{"label":null,"action":{"type":"lua","code":"x"}}])",
       "invalid type: null, expected a string"},
      {R"([["A"]])", "invalid length 1, expected struct MenuItem with 2 elements"},
      {R"([[]])", "invalid length 0, expected struct MenuItem with 2 elements"},
      {R"([["A",{"type":"lua","code":"x"},3]])",
       "invalid length 3, expected 2 elements in sequence"},
      {"[5]", "invalid type: integer `5`, expected struct MenuItem"},
      {R"([{"label":"x","action":{"label":"x"}}])", "action.type must be a string"},
      {R"([{"label":"x","action":{"type":"menu","columns":1,"items":[["y"]]}}])",
       "invalid length 1, expected struct MenuItem with 2 elements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(menu_round_trip(c.items), "error: " + std::string(c.message));
  }
}

TEST(MenuJson, NestsUpToTheReadersDepthLimit) {
  // Each menu level adds three levels of nesting: the action, its items, the item.
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i)
      text += R"({"type":"menu","columns":1,"items":[{"label":"m","action":)";
    text += R"({"type":"lua","code":"x"})";
    for (int i = 0; i < levels; ++i) text += "}]}";
    return text;
  };
  // 42 menus and the leaf make 127 levels; one more menu passes the limit.
  EXPECT_TRUE(json::read<Action>(nested(42)).has_value());
  EXPECT_THAT(json::read<Action>(nested(43)),
              ErrText(::testing::StartsWith("recursion limit exceeded")));
}

}  // namespace
}  // namespace tw::config
