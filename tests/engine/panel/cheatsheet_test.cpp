#include "engine/panel/open_cheatsheet.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/panel/cheatsheet_ops.h"
#include "engine/support/engine_rig.h"
#include "support/log_capture.h"

namespace tw::engine {
namespace {

using testing::EngineRig;
using ::testing::HasSubstr;
using testing::press_mouse;

std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

config::Binding named(std::string name, std::int32_t dy, config::Action action) {
  config::Binding b;
  b.name = std::move(name);
  b.pattern = {press_mouse(config::MouseButton::kRight), config::TraceStep{{0, 0, 0, dy}}};
  b.action = std::move(action);
  return b;
}

config::Action preset(std::string id) {
  return config::Preset{std::move(id), {}};
}

config::Config editor_config() {
  config::Config config;
  config::Scope app;
  app.id = "editor";
  app.name = "Editor";
  app.kind = config::ScopeKind::kApp;
  app.app = config::AppMatch{"editor.exe", std::nullopt, std::nullopt, false, std::nullopt};
  app.bindings = {named("app down", 50, preset("window.maximize")),
                  named("list", 100, preset("tracewhirl.cheatsheet"))};
  config::Scope global;
  global.id = "global";
  global.bindings = {named("down", 50, preset("window.minimize")),
                     named("up", -50, preset("window.minimize"))};
  config.scopes = {app, global};
  return config;
}

const TargetWindow kEditor{"Cls", "C:\\Apps\\editor.exe", 7, 8, false, false};

TEST(OpenCheatsheet, ShowsTheTargetsGroupsAndRunsTheChosenRow) {
  EngineRig rig;
  ASSERT_TRUE(rig.build(editor_config()));
  tw::testing::LogCapture cap;
  open_cheatsheet(*rig, kEditor, {{"k", "v"}}, 5, 6);

  ASSERT_TRUE(rig->panel.has_value());
  ASSERT_TRUE(rig.host->shown_panel.has_value());
  const PanelModel& model = *rig.host->shown_panel;
  EXPECT_EQ(model.title, "Editor");
  EXPECT_TRUE(model.title_from_scope);
  EXPECT_EQ(model.program_path, kEditor.program_path);
  EXPECT_EQ(model.anchor_x, rig.host->cursor.x);
  ASSERT_EQ(model.groups.size(), 2u);
  EXPECT_EQ(model.groups[0].entries[0].name, "app down");
  EXPECT_EQ(model.groups[1].entries[0].name, "up");
  EXPECT_EQ(model.selection, (PanelItem{PanelItem::kRow, 0}));

  OpenPanel taken = std::move(*rig->panel);
  rig->panel.reset();
  ASSERT_NE(taken.ops, nullptr);
  taken.ops->activate_row(*rig, taken, 1);
  const std::string log = cap.take();
  EXPECT_THAT(log, HasSubstr("显示手势列表：2 组，每组 [1, 1] 个"));
  EXPECT_THAT(log, HasSubstr("手势列表选中: up"));
  ASSERT_EQ(rig.host->actions.size(), 1u);
  const auto& run = rig.host->actions[0];
  EXPECT_EQ(run.action, preset("window.minimize"));
  EXPECT_EQ(run.target, std::optional(kEditor));
  EXPECT_EQ(run.variables, (vars::Variables{{"k", "v"}}));
  EXPECT_EQ(run.x, 5);
  EXPECT_EQ(run.y, 6);
}

TEST(OpenCheatsheet, TitleFallsBackToTheProgramThenThePresetName) {
  config::Config config = editor_config();
  config.scopes[0].name.clear();
  EngineRig rig;
  ASSERT_TRUE(rig.build(config));
  open_cheatsheet(*rig, kEditor, {}, 0, 0);
  EXPECT_EQ(rig->panel->model.title, "editor.exe");
  EXPECT_FALSE(rig->panel->model.title_from_scope);

  open_cheatsheet(*rig, std::nullopt, {}, 0, 0);  // replaces the open one
  EXPECT_EQ(rig->panel->model.title, text_of("preset.action.tracewhirl.cheatsheet.name"));
  EXPECT_EQ(rig->panel->model.program_path, std::nullopt);
  EXPECT_EQ(rig->panel->model.groups.size(), 1u);
}

TEST(OpenCheatsheet, NothingToListGivesTheEmptyNotice) {
  config::Config config = editor_config();
  for (config::Scope& scope : config.scopes) {
    for (config::Binding& b : scope.bindings) b.disabled = true;
  }
  EngineRig rig;
  ASSERT_TRUE(rig.build(config));
  (void)notice_queue().take_newest();
  open_cheatsheet(*rig, kEditor, {}, 0, 0);
  EXPECT_FALSE(rig->panel.has_value());
  EXPECT_FALSE(rig.host->shown_panel.has_value());
  const auto notice = notice_queue().take_newest();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, text_of("preset.cheatsheet.empty"));
  EXPECT_EQ(notice->duration(), std::chrono::milliseconds(1600));
}

}  // namespace
}  // namespace tw::engine
