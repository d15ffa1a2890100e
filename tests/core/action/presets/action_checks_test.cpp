#include "core/action/presets/action_checks.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tw::presets {
namespace {

using vars::ClipboardIntent;

config::Action preset(std::string id, std::vector<std::pair<std::string, std::string>> given = {}) {
  config::Preset p;
  p.id = std::move(id);
  for (auto& [name, value] : given) p.params.insert_or_assign(name, json::Value(value));
  return p;
}

TEST(PresetActionChecks, ClassifiesPresetsByTheirExpansion) {
  struct Case {
    config::Action action;
    std::uint8_t platform;
    ClipboardIntent want;
  };
  const std::vector<Case> cases = {
      {preset("edit.cut"), 0, ClipboardIntent::kCut},
      {preset("edit.copy"), 0, ClipboardIntent::kCopy},
      {preset("edit.copy"), 1, ClipboardIntent::kCopy},
      {preset("edit.paste"), 0, ClipboardIntent::kOther},
      {preset("text.copy_plain"), 0, ClipboardIntent::kOther},
      {preset("no.such"), 0, ClipboardIntent::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::get<config::Preset>(c.action).id);
    EXPECT_EQ(classify_clipboard_action(c.action, c.platform, 2), c.want);
  }
}

TEST(PresetActionChecks, FindsTheSelectionInPresetExpansions) {
  EXPECT_TRUE(uses_selected_text(preset("text.search"), 0, 0));
  EXPECT_TRUE(uses_selected_text(preset("text.translate"), 1, 2));
  EXPECT_TRUE(uses_selected_text(preset("text.open_selected_url"), 0, 2));
  EXPECT_TRUE(
      uses_selected_text(preset("open.app", {{"app", "C:\\tools\\%TW_SELECTED_TEXT%.exe"}}), 0, 2));
  EXPECT_FALSE(uses_selected_text(preset("text.type", {{"text", "%TW_SELECTED_TEXT%"}}), 0, 2));
  EXPECT_FALSE(uses_selected_text(preset("open.website"), 0, 2));
  // A custom search page that does not name the selection is invalid: nothing runs.
  EXPECT_FALSE(uses_selected_text(
      preset("text.search", {{"engine", "custom"}, {"url", "https://s.example/"}}), 0, 2));
}

}  // namespace
}  // namespace tw::presets
