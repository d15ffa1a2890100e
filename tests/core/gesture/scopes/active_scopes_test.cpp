#include "core/gesture/scopes/active_scopes.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/config_builders.h"

namespace tw {
namespace {

using config::FullscreenPolicy;
using config::ScopeKind;
using config::SpecialArea;

constexpr std::string_view kExplorer = R"(C:\Windows\explorer.exe)";
constexpr std::string_view kCode = R"(C:\Apps\Code.exe)";

config::Scope with_flags(config::Scope s, bool inherit, bool disabled) {
  s.inherit_global = inherit;
  s.disabled = disabled;
  return s;
}
config::Scope global(std::string id = "global") {
  return testing::global_scope({}, std::move(id));
}
config::Scope app(std::string id, std::string exe, bool inherit = true, bool disabled = false) {
  return with_flags(testing::app_scope(std::move(id), std::move(exe)), inherit, disabled);
}
config::Scope group(std::string id, const std::vector<std::string>& members, bool inherit = true,
                    bool disabled = false) {
  return with_flags(testing::group_scope(std::move(id), members), inherit, disabled);
}
config::Scope special(std::string id, SpecialArea area, bool inherit = true,
                      bool disabled = false) {
  return with_flags(testing::special_scope(std::move(id), area), inherit, disabled);
}

config::Config config_of(std::vector<config::Scope> scopes) {
  config::Config c;
  c.scopes = std::move(scopes);
  return c;
}

std::vector<std::string> ids(const ActiveScopes& list) {
  std::vector<std::string> out;
  for (const config::Scope* s : list) out.push_back(s->id);
  return out;
}

TEST(ActiveScopes, FollowsTheScopeRules) {
  struct Case {
    std::string name;
    std::vector<config::Scope> scopes;
    bool desktop;
    std::optional<std::string_view> path;
    std::vector<std::string> expected;
    bool excluded;
  };
  const std::vector<Case> cases = {
      {"app without inherit",
       {global(), app("explorer", "explorer.exe", false)},
       false,
       kExplorer,
       {"explorer"},
       false},
      {"app with inherit",
       {global(), app("explorer", "explorer.exe")},
       false,
       kExplorer,
       {"explorer", "global"},
       false},
      {"exe compared without ASCII case",
       {global(), app("explorer", "explorer.exe")},
       false,
       R"(C:\WINDOWS\EXPLORER.EXE)",
       {"explorer", "global"},
       false},
      {"disabled app",
       {global(), app("explorer", "explorer.exe", true, true)},
       false,
       kExplorer,
       {},
       true},
      {"inheriting app and enabled non-inheriting group",
       {global(), app("code", "code.exe"), group("editors", {"vim.exe", "Code.exe"}, false)},
       false,
       kCode,
       {"code", "editors"},
       false},
      {"inheriting app and disabled group",
       {global(), app("code", "code.exe"), group("editors", {"code.exe"}, false, true)},
       false,
       kCode,
       {"code", "global"},
       false},
      {"non-inheriting app hides its group",
       {global(), app("code", "code.exe", false), group("editors", {"code.exe"})},
       false,
       kCode,
       {"code"},
       false},
      {"only in a disabled group",
       {global(), group("editors", {"code.exe"}, true, true)},
       false,
       kCode,
       {},
       true},
      {"group with inherit",
       {global(), group("editors", {"code.exe"})},
       false,
       kCode,
       {"editors", "global"},
       false},
      {"group without inherit",
       {global(), group("editors", {"code.exe"}, false)},
       false,
       kCode,
       {"editors"},
       false},
      {"two groups: the first only",
       {global(), group("a", {"code.exe"}), group("b", {"code.exe"})},
       false,
       kCode,
       {"a", "global"},
       false},
      {"disabled desktop scope",
       {global(), special("desk", SpecialArea::kDesktop, true, true)},
       true,
       kExplorer,
       {},
       true},
      {"inheriting desktop, whatever program",
       {global(), app("explorer", "explorer.exe", false), special("desk", SpecialArea::kDesktop)},
       true,
       kExplorer,
       {"desk", "global"},
       false},
      {"desktop without inherit",
       {global(), special("desk", SpecialArea::kDesktop, false)},
       true,
       std::nullopt,
       {"desk"},
       false},
      {"desktop target without a desktop scope uses the program",
       {global(), app("explorer", "explorer.exe"), special("bar", SpecialArea::kTaskbar)},
       true,
       kExplorer,
       {"explorer", "global"},
       false},
      {"desktop scope ignored off the desktop",
       {global(), special("desk", SpecialArea::kDesktop, true, true)},
       false,
       kExplorer,
       {"global"},
       false},
      {"first of several desktop scopes",
       {global(), special("d1", SpecialArea::kDesktop, false),
        special("d2", SpecialArea::kDesktop)},
       true,
       std::nullopt,
       {"d1"},
       false},
      {"first of several global scopes",
       {global("g1"), global("g2")},
       false,
       kExplorer,
       {"g1"},
       false},
      {"no program path",
       {global(), app("explorer", "explorer.exe", false)},
       false,
       std::nullopt,
       {"global"},
       false},
      {"no program matches",
       {global(), app("code", "code.exe", false)},
       false,
       kExplorer,
       {"global"},
       false},
      {"no scopes", {}, false, kExplorer, {}, false},
      {"no global scope", {app("explorer", "explorer.exe")}, false, kExplorer, {"explorer"}, false},
      {"nothing applies and nothing disabled",
       {app("code", "code.exe")},
       false,
       kExplorer,
       {},
       false},
      {"disabled global scope still applies",
       {with_flags(global(), true, true)},
       false,
       kExplorer,
       {"global"},
       false},
      {"app scope without app and group without members",
       {global(), testing::scope("bare-app", ScopeKind::kApp), group("empty", {})},
       false,
       kExplorer,
       {"global"},
       false},
      {"empty exe matches no path ending in a separator",
       {global(), app("blank", "", false)},
       false,
       R"(C:\dir\)",
       {"global"},
       false},
      {"full-path exe on another drive",
       {global(), app("tool", R"(C:\Tools\app.exe)", false)},
       false,
       R"(D:\Tools\app.exe)",
       {"global"},
       false},
      {"full-path exe on its drive",
       {global(), app("tool", R"(C:\Tools\app.exe)", false)},
       false,
       R"(c:\tools\APP.EXE)",
       {"tool"},
       false},
      {"exe without extension",
       {global(), app("word", "WINWORD", false)},
       false,
       R"(C:\Office\winword.exe)",
       {"global"},
       false},
      {"exe in capitals",
       {global(), app("word", "WINWORD.EXE", false)},
       false,
       R"(C:\Office\winword.exe)",
       {"word"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const config::Config config = config_of(c.scopes);
    EXPECT_EQ(ids(active_scopes(config, c.desktop, c.path)), c.expected);
    EXPECT_EQ(is_target_excluded(config, c.desktop, c.path), c.excluded);
  }
}

TEST(ActiveScopes, ListPointsIntoTheConfiguration) {
  const config::Config config = config_of({global(), app("explorer", "explorer.exe")});
  const ActiveScopes list = active_scopes(config, false, kExplorer);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], &config.scopes[1]);
  EXPECT_EQ(list[1], &config.scopes[0]);
}

TEST(FullscreenPause, AppPolicyBeatsGroupBeatsSetting) {
  struct Case {
    std::string name;
    FullscreenPolicy app_policy;
    FullscreenPolicy group_policy;
    bool setting;
    bool pauses;
  };
  const Case cases[] = {
      {"app pause over group allow", FullscreenPolicy::kPause, FullscreenPolicy::kAllow, false,
       true},
      {"app allow over setting", FullscreenPolicy::kAllow, FullscreenPolicy::kInherit, true, false},
      {"group allow over setting", FullscreenPolicy::kInherit, FullscreenPolicy::kAllow, true,
       false},
      {"group pause over setting", FullscreenPolicy::kInherit, FullscreenPolicy::kPause, false,
       true},
      {"setting on", FullscreenPolicy::kInherit, FullscreenPolicy::kInherit, true, true},
      {"setting off", FullscreenPolicy::kInherit, FullscreenPolicy::kInherit, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::Scope a = app("code", "code.exe", true, /*disabled=*/true);  // disabled does not matter
    a.fullscreen_policy = c.app_policy;
    config::Scope g = group("editors", {"code.exe"}, true, true);
    g.fullscreen_policy = c.group_policy;
    config::Config config = config_of({global(), a, g});
    config.settings.pause_on_fullscreen = c.setting;
    EXPECT_EQ(fullscreen_pause_applies(config, kCode), c.pauses);
    EXPECT_EQ(fullscreen_pause_applies(config, std::nullopt), c.setting);
    EXPECT_EQ(fullscreen_pause_applies(config, kExplorer), c.setting);
  }
}

TEST(FullscreenPause, OnlyProgramScopesCount) {
  config::Scope g = global();
  g.fullscreen_policy = FullscreenPolicy::kAllow;
  config::Scope desk = special("desk", SpecialArea::kDesktop);
  desk.fullscreen_policy = FullscreenPolicy::kAllow;
  config::Config config = config_of({g, desk});
  config.settings.pause_on_fullscreen = true;
  EXPECT_TRUE(fullscreen_pause_applies(config, kExplorer));
  config.scopes.clear();
  EXPECT_TRUE(fullscreen_pause_applies(config, kExplorer));
}

}  // namespace
}  // namespace tw
