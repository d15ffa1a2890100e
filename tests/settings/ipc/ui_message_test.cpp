/*
 * Compares UI messages with their JSON text: params come out in name order, an empty list still
 * gives {}, and of b=1, a=2, b=3 only a=2 and b=3 remain.
 */
#include "settings/ipc/ui_message.h"

#include <gtest/gtest.h>

namespace tw::settings {
namespace {

TEST(UiMessage, WritesParamsSortedByNameWithTheLaterOfARepeat) {
  const struct {
    UiMessage message;
    std::string json;
  } cases[] = {
      {{"error.parse"}, R"({"key":"error.parse","params":{}})"},
      {{"error.save", {{"path", "C:\\a\"b"}, {"err", "x"}}},
       R"({"key":"error.save","params":{"err":"x","path":"C:\\a\"b"}})"},
      {{"k", {{"b", "1"}, {"a", "2"}, {"b", "3"}}}, R"({"key":"k","params":{"a":"2","b":"3"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ui_message_json(c.message), c.json);
  }
}

}  // namespace
}  // namespace tw::settings
