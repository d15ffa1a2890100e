/*
 * Checks effective_version, which gives the larger of the version a configuration states and the
 * lowest one its content needs, by reading small JSON texts and comparing the result.
 */
#include "core/config/store/schema_version.h"

#include <gtest/gtest.h>

#include "core/config/config/config_json.h"
#include "core/base/json/reader.h"

namespace tw::store {
namespace {

TEST(SchemaVersion, RaisedByContentNeverLowered) {
  constexpr const char* kBinding = R"({"name":"b","pattern":%s,"action":%s})";
  auto with = [&](const char* version, const char* pattern, const char* action,
                  const char* kind = "global") {
    // Pattern and action together must fit in this buffer: snprintf cuts a longer binding, and the
    // text would no longer parse.
    char buf[512];
    std::snprintf(buf, sizeof buf, kBinding, pattern, action);
    return std::string(R"({"version":)") + version + R"(,"scopes":[{"id":"s","name":"s","kind":")" +
           kind + R"(","bindings":[)" + buf + "]}]}";
  };
  const char* press = R"([{"type":"press","key":"mouse:right"}])";
  const char* keys = R"({"type":"key_sequence","keys":"a"})";
  struct Case {
    std::string text;
    std::uint32_t want;
  };
  // A stated 7 stays 7 over simple content, while a stated 2 with a group scope rises to 3. A long
  // press needs 4, in a binding or in the library, and a preset needs 2 even inside nested menus
  // or with an unknown id. An unknown action type raises nothing.
  const Case cases[] = {
      {with("7", press, keys), 7},
      {with("1", press, keys), 1},
      {with("2", press, keys, "group"), 3},
      {with("1", R"([{"type":"press","key":"mouse:x1"},{"type":"long_press"}])", keys), 4},
      {with("1", press, R"({"type":"preset","id":"browser.back"})"), 2},
      {with(
           "1", press,
           R"({"type":"menu","columns":1,"items":[{"label":"a","action":{"type":"menu","columns":1,"items":[
               {"label":"b","action":{"type":"preset","id":"browser.back"}}]}}]})"),
       2},
      {with("1", press, R"({"type":"preset","id":"no.such.preset"})"), 2},
      {with("1", press, R"({"type":"teleport"})"), 1},
      {R"({"gestures":[{"id":"g1","pattern":[{"type":"long_press"}]}]})", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto config = json::read<config::Config>(c.text);
    ASSERT_TRUE(config.has_value()) << config.error().text();
    EXPECT_EQ(effective_version(*config), c.want);
  }
}

}  // namespace
}  // namespace tw::store
