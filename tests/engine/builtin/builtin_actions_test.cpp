/*
 * Checks the actions that the engine carries out or drops itself before they reach the ordinary
 * handling. A rig writes a real configuration file, builds an engine on it and sends single
 * actions through the handler, whose result is empty when the action was used up and holds the
 * action when it is to go on. Tests for disabling gestures then read the file back and take the
 * notice. The desktop tests look at the returned action and the log instead.
 */
#include "engine/builtin/builtin_seam.h"

#include <iterator>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/config/store/store.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/support/engine_rig.h"
#include "support/log_capture.h"
#include "support/pattern.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

using testing::EngineRig;
using ::testing::HasSubstr;
using tw::testing::MatchesPattern;
using tw::testing::read_bytes;
using tw::testing::TempDir;
using tw::testing::write_bytes;

// A target with fixed class and numbers; the cases differ only in the program path, which may be
// missing, and the desktop flag.
TargetWindow window_of(std::optional<std::string> program, bool desktop = false) {
  return TargetWindow{"Cls", std::move(program), 7, 8, desktop, false};
}

config::Action preset(std::string id) {
  return config::Preset{std::move(id), {}};
}

// A scope for one program, matched by `exe` alone: the other criteria are unset and it isn't a
// regular expression.
config::Scope app_scope(std::string id, std::string exe) {
  config::Scope scope;
  scope.id = std::move(id);
  scope.name = scope.id;
  scope.kind = config::ScopeKind::kApp;
  scope.app = config::AppMatch{std::move(exe), std::nullopt, std::nullopt, false, std::nullopt};
  return scope;
}

// `dir` is declared before `path`, which is built from it.
struct Rig {
  TempDir dir;
  EngineRig engine;
  std::filesystem::path path = dir / "config.json";

  // Empties the shared notice queue first, so a notice left by an earlier test isn't taken for
  // this one's. The file is written even when `with_path` is false; the engine then just isn't
  // told where it is.
  explicit Rig(const config::Config& on_disk, bool with_path = true) {
    (void)notice_queue().take_newest();
    EXPECT_TRUE(store::write_config(path, on_disk).has_value());
    engine.build(on_disk, with_path ? std::optional(path) : std::nullopt);
  }
  std::optional<config::Action> run(config::Action action, std::optional<TargetWindow> target) {
    return handle_builtin_action(*engine, std::move(action), target, {}, 10, 20);
  }
  // Reads the file anew, since the engine's own configuration doesn't show what was saved.
  config::Config stored() { return store::read_config(path).value(); }
};

std::string unavailable_text() {
  return std::string(i18n::lookup_text("overlay.disable_here_unavailable")
                         .value_or("overlay.disable_here_unavailable"));
}

TEST(DisableHere, DisablesTheFirstMatchingAppScopeOnly) {
  config::Config config;
  // The first scope names another program. The second matches Editor.exe although its case
  // differs, and the third names the full path of the same program, so only the order decides
  // between them.
  config.scopes = {app_scope("a", "notepad.exe"), app_scope("b", "editor.exe"),
                   app_scope("c", "C:\\Apps\\Editor.exe")};
  Rig rig(config);
  tw::testing::LogCapture cap;
  EXPECT_FALSE(rig.run(preset("tracewhirl.disable_here"), window_of("C:\\Apps\\Editor.exe")));
  EXPECT_THAT(cap.take(), HasSubstr("已在 Editor.exe 中禁用手势"));

  const config::Config stored = rig.stored();
  ASSERT_EQ(stored.scopes.size(), 3u);
  EXPECT_FALSE(stored.scopes[0].disabled);
  EXPECT_TRUE(stored.scopes[1].disabled);
  EXPECT_FALSE(stored.scopes[2].disabled);  // a later match stays as it was
  // After saving, the engine has to hold the write time of the file as it is now on disk.
  EXPECT_EQ(rig.engine->own_write_time, std::filesystem::last_write_time(rig.path));
  EXPECT_FALSE(rig.engine->config.scopes[1].disabled);  // the reload brings it in
  const auto notice = notice_queue().take_newest();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, i18n::translate("overlay.disabled_here", {{"app", "Editor.exe"}}));
  EXPECT_EQ(notice->duration(), std::chrono::milliseconds(2500));
}

// A group that lists the program isn't disabled, since that would also switch off its other
// members. The group stays as it was, and a scope of the program's own is added behind it.
TEST(DisableHere, AppendsANewScopeForAProgramOnlyInAGroup) {
  config::Config config;
  config::Scope group;
  group.id = "g";
  group.kind = config::ScopeKind::kGroup;
  group.members = {config::AppMatch{"run.exe", std::nullopt, std::nullopt, false, std::nullopt}};
  config.scopes = {group};
  Rig rig(config);
  EXPECT_FALSE(rig.run(preset("tracewhirl.disable_here"), window_of("D:\\Tools\\My App\\run.exe")));

  const config::Config stored = rig.stored();
  ASSERT_EQ(stored.scopes.size(), 2u);
  EXPECT_EQ(stored.scopes[0], config.scopes[0]);
  const config::Scope& added = stored.scopes[1];
  EXPECT_THAT(added.id, MatchesPattern("app-[0-9]{13}"));
  // The id is the rig clock's time in milliseconds behind "app-", so a time of 1700000000000 gives
  // app-1700000000000. The check reads the same clock after the call and relies on it not having
  // moved.
  EXPECT_EQ(added.id, fmt::format("app-{}", rig.engine.clock.utc_ms()));
  EXPECT_EQ(added.name, "run.exe");
  EXPECT_EQ(added.kind, config::ScopeKind::kApp);
  ASSERT_TRUE(added.app.has_value());
  // Only the file name is kept from D:\Tools\My App\run.exe, so the new scope doesn't depend on
  // the folder.
  EXPECT_EQ(added.app->exe, "run.exe");
  EXPECT_FALSE(added.app->win_class.has_value());
  EXPECT_FALSE(added.app->regex);
  EXPECT_TRUE(added.disabled);
  EXPECT_TRUE(added.inherit_global);
  EXPECT_TRUE(added.bindings.empty());
}

// Each case takes away one thing the action needs: a program that may be disabled, its path, a
// target, or a configuration that can be found and parsed. The action is still used up, and the
// user gets a notice.
TEST(DisableHere, ShowsUnavailableAndLeavesTheFileAlone) {
  struct Case {
    const char* what;
    std::optional<TargetWindow> target;
    bool settings_window = false;
    bool with_path = true;
    std::optional<std::string> file_bytes;  // replaces the stored file
  };
  const Case cases[] = {
      {"desktop", window_of("C:\\Windows\\explorer.exe", true), false, true, std::nullopt},
      {"settings window", window_of("C:\\Apps\\tracewhirl.exe"), true, true, std::nullopt},
      {"no program path", window_of(std::nullopt), false, true, std::nullopt},
      {"no target", std::nullopt, false, true, std::nullopt},
      {"no configuration path", window_of("C:\\Apps\\Editor.exe"), false, false, std::nullopt},
      {"unparsable configuration", window_of("C:\\Apps\\Editor.exe"), false, true, "{\"version\":"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(config::Config{}, c.with_path);
    rig.engine.host->settings_window = c.settings_window;
    if (c.file_bytes) write_bytes(rig.path, *c.file_bytes);
    // Read after the replacement bytes are in place, so the comparison also proves that a file
    // that can't be parsed isn't overwritten with a fresh one.
    const std::string before = read_bytes(rig.path);
    EXPECT_FALSE(rig.run(preset("tracewhirl.disable_here"), c.target));
    EXPECT_EQ(read_bytes(rig.path), before);
    const auto notice = notice_queue().take_newest();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->text, unavailable_text());
    EXPECT_EQ(notice->duration(), std::chrono::milliseconds(1500));
  }
}

TEST(HandleBuiltinAction, DropsWindowActionsOnTheDesktopOnly) {
  Rig rig(config::Config{});
  const TargetWindow desktop = window_of("C:\\Windows\\explorer.exe", true);
  const TargetWindow editor = window_of("C:\\Apps\\Editor.exe");
  struct Case {
    config::Action action;
    std::optional<TargetWindow> target;
    bool passed;
    bool logged;  // the desktop line
  };
  // Only the exact preset ids and WindowOp are dropped, and only on the desktop: Window.Close with
  // capitals and window.snap_left pass there, and window.close passes with an editor or no target.
  // The gesture list is used up on both targets without the desktop line, which is why `passed`
  // and `logged` are separate.
  const Case cases[] = {
      {preset("window.close"), desktop, false, true},
      {preset("app.quit"), desktop, false, true},
      {preset("app.kill"), desktop, false, true},
      {preset("window.minimize"), desktop, false, true},
      {preset("window.toggle_topmost"), desktop, false, true},
      {preset("window.toggle_maximize"), desktop, false, true},
      {config::WindowOp{}, desktop, false, true},
      {preset("Window.Close"), desktop, true, false},
      {preset("window.snap_left"), desktop, true, false},
      {preset("window.close"), editor, true, false},
      {config::WindowOp{}, editor, true, false},
      {preset("window.close"), std::nullopt, true, false},
      {preset("tracewhirl.cheatsheet"), desktop, false, false},  // opens the gesture list
      {preset("tracewhirl.cheatsheet"), editor, false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // A new capture for each case keeps one case's desktop line out of the next one's check.
    tw::testing::LogCapture cap;
    const auto rest = rig.run(c.action, c.target);
    const std::string out = cap.take();
    EXPECT_EQ(rest.has_value(), c.passed);
    if (rest) {
      // An action that passes must come back unchanged, not just be present.
      EXPECT_EQ(*rest, c.action);
    }
    EXPECT_EQ(out.find("桌面上跳过窗口操作、退出与结束程序") != std::string::npos, c.logged);
  }
}

}  // namespace
}  // namespace tw::engine
