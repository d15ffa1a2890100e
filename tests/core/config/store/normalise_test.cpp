/*
 * Runs normalise_config over one configuration that needs each repair at once, then calls
 * migrate_action_variables alone on fields it must leave as they are. The input goes through the
 * JSON reader first, so it has the form a loaded file has.
 */
#include "core/config/store/normalise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/config/config_json.h"
#include "core/base/json/reader.h"

namespace tw::store {
namespace {

// Falls back to an empty configuration when the text does not parse, so the failure is recorded
// and the caller still gets a value.
config::Config read(std::string_view text) {
  auto config = json::read<config::Config>(text);
  EXPECT_TRUE(config.has_value()) << config.error().text();
  return config.value_or(config::Config{});
}

TEST(Normalise, RunsEveryStepOnALoadedConfig) {
  config::Config c = read(R"({
    "gestures": [
      {"id": "g1", "pattern": [{"type": "press", "key": "mouse:right"}]},
      {"id": "g1", "pattern": [{"type": "press", "key": "mouse:left"}]},
      {"id": "gx", "pattern": [{"type": "trace", "points": [0, 0, 50]}]}
    ],
    "scopes": [{"id": "general", "name": "General", "kind": "global", "bindings": [
      {"name": "Close", "gesture": "g1", "pattern": [{"type": "press", "key": "mouse:left"}],
       "action": {"type": "shell", "script": "echo {WG_TARGET_EXE} %WG_MOUSE_Y_FLIP%"}},
      {"name": "Open", "gesture": "gx", "draft": true, "pattern": [],
       "action": {"type": "launch_app", "exe": "a.exe", "args": "%WG_SELECTED_TEXT%"}},
      {"name": "Search", "gesture": "g1", "pattern": [{"type": "press", "key": "mouse:right"}],
       "action": {"type": "menu", "columns": 1, "items": [
         {"label": "web", "action": {"type": "open_url", "url_template": "https://x/?q={WG_SELECTED_TEXT}"}},
         {"label": "lua", "action": {"type": "lua", "code": "return '{WG_TARGET_EXE}'"}}]}}
    ]}]
  })");
  // Starts at 1 to show that normalising adds to the count instead of resetting it.
  c.detached_gesture_refs = 1;
  normalise_config(c);

  // Of the two g1 entries the first wins, and gx, whose trace holds three numbers, does not
  // survive. Search has the pattern of the first g1 and keeps its link; Close has that of the
  // second and loses it.
  ASSERT_EQ(c.gestures.size(), 1u);
  EXPECT_EQ(c.detached_gesture_refs, 3u);  // 1 before + Close (other pattern) + Open (gone)
  const auto& b = c.scopes[0].bindings;
  EXPECT_EQ(c.scopes[0].name_key, "builtin.scope.global");
  EXPECT_EQ(b[0].name_key, "builtin.gesture.close_tab");
  EXPECT_EQ(b[0].gesture, std::nullopt);
  EXPECT_EQ(b[2].gesture, "g1");
  for (const auto& binding : b) EXPECT_EQ(binding.id.size(), 13u);
  // A draft is switched off during normalising, while the finished binding beside it stays on.
  EXPECT_TRUE(b[1].disabled);
  EXPECT_FALSE(b[0].disabled);

  // Both old spellings, braces and percent signs, end up as %TW_...%, and the name itself may
  // change: WG_TARGET_EXE becomes TW_EXE.
  EXPECT_EQ(std::get<config::Shell>(b[0].action).script, "echo %TW_EXE% %TW_MOUSE_Y_FLIP%");
  EXPECT_EQ(std::get<config::LaunchApp>(b[1].action).args, "%TW_SELECTED_TEXT%");
  const auto& items = std::get<config::Menu>(b[2].action).items;
  EXPECT_EQ(std::get<config::OpenUrl>(items[0].action).url_template,
            "https://x/?q=%TW_SELECTED_TEXT%");
  // Menu items are visited too, but Lua code keeps its text even where it contains an old
  // variable.
  EXPECT_EQ(std::get<config::Lua>(items[1].action).code, "return '{WG_TARGET_EXE}'");
}

TEST(Normalise, MigratesOnlyTheNamedFields) {
  // For a launch only args is migrated, so exe keeps the old spelling and an absent args stays
  // absent instead of turning into an empty string.
  config::Action launch = config::LaunchApp{.exe = "{WG_TARGET_EXE}", .args = std::nullopt};
  migrate_action_variables(launch);
  EXPECT_EQ(std::get<config::LaunchApp>(launch).exe, "{WG_TARGET_EXE}");
  EXPECT_EQ(std::get<config::LaunchApp>(launch).args, std::nullopt);
  config::Action keys = config::KeySequence{.keys = "{WG_TARGET_EXE}"};
  migrate_action_variables(keys);
  EXPECT_EQ(std::get<config::KeySequence>(keys).keys, "{WG_TARGET_EXE}");
}

}  // namespace
}  // namespace tw::store
