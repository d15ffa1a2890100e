/*
 * Checks how sp_apply turns a current configuration, an import plan, a list of ticked ids and a
 * mode into a new configuration. Most tests build small plans by hand with the helpers below and
 * look at which scopes, bindings and library gestures come out, under which ids and names. The
 * last one joins both stages: it analyzes a stored settings file and merges the plan twice, the
 * second time into the result of the first.
 */
#include "core/config/strokesplus/apply.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/config/strokesplus/analysis.h"
#include "support/config_builders.h"

namespace tw::strokesplus {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tw::testing::app_scope;
using tw::testing::global_scope;
using tw::testing::group_scope;
using tw::testing::press;
using tw::testing::press_key;
using tw::testing::trace;
using enum config::MouseButton;

// Starts with a blank because it is put directly behind a binding's name.
constexpr std::string_view kSuffix = " (review)";

// Two patterns that do not collide with each other; using one of them twice in a scope is how the
// tests provoke a collision.
const std::vector<config::Step> kDrawRight = {press(kRight), trace({0, 0, 50, 0})};
const std::vector<config::Step> kDrawDown = {press(kRight), trace({0, 0, 0, 50})};

// The binding is named "b " plus the id and starts out enabled, so a disabled flag or a suffix in
// the result must come from sp_apply.
BindingItem item(std::string id, std::vector<config::Step> pattern, Status status = Status::kReady,
                 std::optional<std::string> library = {}) {
  BindingItem b;
  // Copied rather than moved, because the id is needed twice more for the name and the action.
  b.id = id;
  b.status = status;
  b.library = std::move(library);
  config::Binding binding;
  binding.name = "b " + id;
  binding.pattern = std::move(pattern);
  binding.action = config::Shell{"echo " + id};
  b.binding = std::move(binding);
  return b;
}

ScopeItem scope_item(std::string id, std::optional<Target> target,
                     std::vector<BindingItem> bindings) {
  ScopeItem s;
  s.id = std::move(id);
  // Reads s.id, since the parameter has already been moved from.
  s.name = "item " + s.id;
  s.target = std::move(target);
  s.bindings = std::move(bindings);
  return s;
}

LibraryItem library_item(std::string id, std::string name, std::vector<config::Step> pattern) {
  return {std::move(id), std::move(name), std::move(pattern), true};
}

config::Config with_scopes(std::vector<config::Scope> scopes) {
  config::Config c;
  // Replaces whatever scopes a fresh configuration has, so tests start from exactly the given
  // list.
  c.scopes = std::move(scopes);
  return c;
}

std::vector<std::string> ids(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

// Compares only the beginning, so a binding is found with or without the suffix; the first hit
// wins, and "b sp-b1" would also find "b sp-b10". The pointer refers into the scope and is valid
// only as long as that lives.
const config::Binding* find_binding(const config::Scope& scope, std::string_view name) {
  for (const config::Binding& b : scope.bindings) {
    if (b.name.starts_with(name)) return &b;
  }
  return nullptr;
}

// Replacing clears the library and the application and group scopes, but both global scopes
// survive with their ids and without bindings. The plan does hold a binding for the global scope;
// as it is not ticked, it must not arrive.
TEST(SpApply, ReplaceWithNothingSelectedKeepsOnlyTheEmptiedGlobalScopes) {
  config::Config current =
      with_scopes({app_scope("a", "a.exe", {tw::testing::binding("x", kDrawRight)}),
                   global_scope({tw::testing::binding("y", kDrawDown)}, "g1"),
                   group_scope("grp", {"b.exe"}), global_scope({}, "g2")});
  current.gestures.push_back({"g1", "Right", kDrawRight});
  Plan plan;
  plan.scopes.push_back(scope_item("sp-s1", GlobalTarget{}, {item("sp-b1", kDrawRight)}));

  const config::Config out = sp_apply(current, plan, {}, ImportMode::kReplace, kSuffix);
  EXPECT_THAT(out.gestures, IsEmpty());
  ASSERT_EQ(out.scopes.size(), 2u);
  EXPECT_EQ(out.scopes[0].id, "g1");
  EXPECT_EQ(out.scopes[1].id, "g2");
  EXPECT_THAT(out.scopes[0].bindings, IsEmpty());
  EXPECT_THAT(out.scopes[1].bindings, IsEmpty());
}

TEST(SpApply, CollisionsAndReviewsArriveDisabledWithTheSuffixOnce) {
  // Key 162 is the left Ctrl key and 17 is Ctrl on either side, so sp-b1 collides although the
  // codes differ. The second binding is disabled.
  config::Config current = with_scopes(
      {global_scope({tw::testing::binding("left control", {press(kRight), press_key(162)}),
                     tw::testing::binding("off twin", kDrawDown, true)})});
  Plan plan;
  plan.scopes.push_back(
      scope_item("sp-s1", GlobalTarget{},
                 {item("sp-b1", {press(kRight), press_key(17)}), item("sp-b2", kDrawDown),
                  item("sp-b3", kDrawDown), item("sp-b4", kDrawRight, Status::kReview),
                  item("sp-b5", {press(kRight), press_key(18)}, Status::kReview)}));

  const config::Config out =
      sp_apply(current, plan, ids({"sp-b1", "sp-b2", "sp-b3", "sp-b4", "sp-b5"}),
               ImportMode::kMerge, kSuffix);
  ASSERT_EQ(out.scopes.size(), 1u);
  std::vector<std::pair<std::string, bool>> got;
  for (const config::Binding& b : out.scopes[0].bindings) got.emplace_back(b.name, b.disabled);
  // The disabled "off twin" does not block sp-b2, which arrives enabled. It then blocks sp-b3, as
  // bindings added in the same run count too. Both review items arrive disabled without any
  // collision. Imported bindings follow the existing ones in plan order.
  EXPECT_THAT(got, ElementsAre(std::pair<std::string, bool>{"left control", false},
                               std::pair<std::string, bool>{"off twin", true},
                               std::pair<std::string, bool>{"b sp-b1 (review)", true},
                               std::pair<std::string, bool>{"b sp-b2", false},
                               std::pair<std::string, bool>{"b sp-b3 (review)", true},
                               std::pair<std::string, bool>{"b sp-b4 (review)", true},
                               std::pair<std::string, bool>{"b sp-b5 (review)", true}));
  // Nothing already there changes.
  EXPECT_EQ(out.scopes[0].bindings[0].pattern,
            (std::vector<config::Step>{press(kRight), press_key(162)}));
}

TEST(SpApply, LibraryItemsAreReusedOrAddedAndLinkOnlyWhenSelected) {
  config::Config current = with_scopes({global_scope()});
  // Has the same pattern as the plan's "Down" under another name. The pattern decides, so this
  // gesture is reused and keeps its own name.
  current.gestures.push_back({"g7", "Mine", kDrawDown});
  Plan plan;
  plan.library = {library_item("sp-g1", "Right", kDrawRight),
                  library_item("sp-g2", "Down", kDrawDown),
                  library_item("sp-g3", "Unticked", {press(kRight), trace({0, 0, 0, -50})})};
  plan.scopes.push_back(
      scope_item("sp-s1", GlobalTarget{},
                 {item("sp-b1", kDrawRight, Status::kReady, "sp-g1"),
                  item("sp-b2", kDrawDown, Status::kReady, "sp-g2"),
                  item("sp-b3", {press(kRight), trace({0, 0, 0, -50})}, Status::kReady, "sp-g3"),
                  item("sp-b4", {press(kRight), trace({0, 0, -50, 0})}, Status::kReady, "sp-g9")}));

  // sp-g3 is not ticked and sp-g9 is not in the plan at all. sp-b1 is listed twice but must be
  // added once, hence four bindings.
  const config::Config out =
      sp_apply(current, plan, ids({"sp-g1", "sp-g2", "sp-b1", "sp-b2", "sp-b3", "sp-b4", "sp-b1"}),
               ImportMode::kMerge, kSuffix);
  ASSERT_EQ(out.gestures.size(), 2u);
  // The new id continues after the existing g7.
  EXPECT_EQ(out.gestures[1].id, "g8");
  EXPECT_EQ(out.gestures[1].name, "Right");
  const auto& bindings = out.scopes[0].bindings;
  ASSERT_EQ(bindings.size(), 4u);
  EXPECT_EQ(bindings[0].gesture, "g8");
  EXPECT_EQ(bindings[1].gesture, "g7");
  // Without a link the binding keeps its own pattern and works by itself.
  EXPECT_EQ(bindings[2].gesture, std::nullopt);
  EXPECT_EQ(bindings[3].gesture, std::nullopt);
  EXPECT_EQ(bindings[2].pattern, (std::vector<config::Step>{press(kRight), trace({0, 0, 0, -50})}));
}

TEST(SpApply, TargetsAreFoundOrMadeWithTheItemsSettings) {
  // sp-1 and sp-3 are already taken, so new scopes have to fill the gaps: sp-2, then sp-4 and
  // sp-5. The full path and the capitals of "Tool.EXE" must not stop "tool.exe" from finding its
  // scope.
  config::Config current = with_scopes(
      {global_scope({}, "sp-1"), app_scope("sp-3", R"(C:\Apps\Tool.EXE)"),
       group_scope("old", {"a.exe", "c.exe", "B.exe"}), group_scope("same", {"d.exe", "e.exe"})});
  Plan plan;
  // Its three settings are changed from a plain item so that the check on the new scope shows they
  // are carried over.
  ScopeItem disabled_app =
      scope_item("sp-s2", AppTarget{"new.exe.exe"}, {item("sp-b2", kDrawDown)});
  disabled_app.disabled = true;
  disabled_app.fullscreen_pause = true;
  disabled_app.inherit_global = false;
  plan.scopes = {
      scope_item("sp-s1", AppTarget{"tool.exe"}, {item("sp-b1", kDrawRight)}),
      disabled_app,
      scope_item("sp-s3", GroupTarget{{"a.exe", "b.exe"}}, {item("sp-b3", kDrawRight)}),
      scope_item("sp-s4", GroupTarget{{"E.EXE", "d.exe"}}, {item("sp-b4", kDrawRight)}),
      scope_item("sp-s5", DesktopTarget{}, {item("sp-b5", kDrawRight)}),
      scope_item("sp-s6", std::nullopt, {item("sp-b6", kDrawRight)}),
      scope_item("sp-s7", AppTarget{"unticked.exe"}, {item("sp-b7", kDrawRight)}),
  };
  const config::Config out =
      sp_apply(current, plan, ids({"sp-b1", "sp-b2", "sp-b3", "sp-b4", "sp-b5", "sp-b6"}),
               ImportMode::kMerge, kSuffix);

  std::vector<std::string> scope_ids;
  for (const config::Scope& s : out.scopes) scope_ids.push_back(s.id + " " + s.name);
  // Existing scopes keep their place and new ones are appended. A program's scope is named after
  // the program, a group's after the plan item, and the desktop's by translation. sp-s6 has no
  // target and sp-s7 has no ticked binding, so neither makes a scope.
  EXPECT_THAT(scope_ids,
              ElementsAre("sp-1 sp-1", "sp-3 sp-3", "old old", "same same", "sp-2 new",
                          "sp-4 item sp-s3", "sp-5 " + i18n::translate("scope.desktop")));
  EXPECT_TRUE(find_binding(out.scopes[1], "b sp-b1"));
  // "E.EXE, d.exe" finds the group holding d.exe and e.exe: neither order nor case matters, but
  // the set of members must be the same.
  EXPECT_TRUE(find_binding(out.scopes[3], "b sp-b4"));

  const config::Scope& made = out.scopes[4];
  EXPECT_EQ(made.kind, config::ScopeKind::kApp);
  EXPECT_EQ(made.app->exe, "new.exe.exe");
  EXPECT_TRUE(made.disabled);
  EXPECT_FALSE(made.inherit_global);
  EXPECT_EQ(made.fullscreen_policy, config::FullscreenPolicy::kPause);

  // A program stays in one group.
  std::vector<std::string> old_members;
  // The new group takes a.exe and b.exe, the latter stored as "B.exe", out of the old one. That
  // group shared only part of its members with the plan's, so it was not reused.
  for (const auto& m : out.scopes[2].members) old_members.push_back(m.exe);
  EXPECT_THAT(old_members, ElementsAre("c.exe"));
  const config::Scope& group = out.scopes[5];
  EXPECT_EQ(group.icon, "folder");
  ASSERT_EQ(group.members.size(), 2u);
  EXPECT_EQ(group.members[1].exe, "b.exe");

  const config::Scope& desktop = out.scopes[6];
  EXPECT_EQ(desktop.kind, config::ScopeKind::kSpecial);
  EXPECT_EQ(desktop.special, config::SpecialArea::kDesktop);
  EXPECT_EQ(desktop.name_key, "builtin.scope.desktop");
}

// The results fit removing lower-case endings first and an upper-case one after that: "x.EXE.exe"
// loses both, while "a.exe.EXE" loses only the last. Mixed case such as ".Exe" stays.
TEST(SpApply, ScopeNamesDropTheExtensionAsWritten) {
  const struct {
    std::string_view exe, name;
  } cases[] = {{"tool.exe.exe", "tool"},
               {"TOOL.EXE", "TOOL"},
               {"a.exe.EXE", "a.exe"},
               {"x.EXE.exe", "x"},
               {"Tool.Exe", "Tool.Exe"}};
  for (const auto& c : cases) EXPECT_EQ(program_scope_name(c.exe), c.name) << c.exe;
}

TEST(SpApply, DisabledAppsSwitchOffTheirScopeOrGetOne) {
  Plan plan;
  plan.scopes.push_back(scope_item("sp-s1", AppTarget{"game.exe"}, {item("sp-b1", kDrawRight)}));
  // game.exe also gets a scope from the ticked binding. That scope has to be switched off, not
  // joined by a second one for the same program; Other.EXE has none and gets its own.
  DisabledApp games{"sp-i1", "Games", "", Status::kReady, {"game.exe", "Other.EXE"}, {}, true};
  DisabledApp review{"sp-i2", "Review", "", Status::kReview, {"c.exe"}, {}, true};
  DisabledApp refused{"sp-i3", "Refused", "", Status::kUnsupported, {"d.exe"}, {}, true};
  DisabledApp unticked{"sp-i4", "Unticked", "", Status::kReady, {"e.exe"}, {}, true};
  plan.disabled_apps = {games, review, refused, unticked};

  // sp-i3 is ticked but unsupported, and sp-i4 is supported but not ticked; both are left out. The
  // review item is applied like a ready one.
  const config::Config out =
      sp_apply(with_scopes({}), plan, ids({"sp-b1", "sp-i1", "sp-i2", "sp-i3"}), ImportMode::kMerge,
               kSuffix);
  std::vector<std::string> got;
  // Reading s.app without a check relies on the plan naming programs only and on the configuration
  // starting without scopes.
  for (const config::Scope& s : out.scopes)
    got.push_back(s.id + " " + s.name + " " + s.app->exe + (s.disabled ? " off" : " on"));
  EXPECT_THAT(
      got, ElementsAre("sp-1 game game.exe off", "sp-2 Other Other.EXE off", "sp-3 c c.exe off"));
}

std::string read_data(const std::string& name) {
  // Opened in binary mode so that the bytes reach the analysis unchanged.
  std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/strokesplus/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SpApply, MergingOneFileTwiceReusesEverythingAndDisablesTheTwins) {
  auto plan = sp_analyze(read_data("settings.json"));
  ASSERT_TRUE(plan) << plan.error().text();
  std::vector<std::string> selected = plan->default_selected;
  selected.push_back("sp-b2");  // a review item whose twin arrives disabled too

  const config::Config once =
      sp_apply(with_scopes({global_scope()}), *plan, selected, ImportMode::kMerge, kSuffix);
  // Starts from the first result, so each imported pattern is already present in its scope when it
  // arrives again.
  const config::Config twice = sp_apply(once, *plan, selected, ImportMode::kMerge, kSuffix);
  // The second run finds each gesture by its pattern and adds none.
  EXPECT_EQ(twice.gestures, once.gestures);
  EXPECT_EQ(once.gestures.size(), 3u);
  // Both counts must agree before the scopes are compared by index.
  ASSERT_EQ(twice.scopes.size(), once.scopes.size());
  for (std::size_t i = 0; i < once.scopes.size(); ++i) {
    const auto& before = once.scopes[i].bindings;
    const auto& after = twice.scopes[i].bindings;
    // The first run began with an empty global scope, so its bindings are all imported and the
    // second run doubles each list exactly. Twins follow the originals in the same order, which
    // puts the twin of binding k at before.size() + k.
    ASSERT_EQ(after.size(), 2 * before.size()) << once.scopes[i].name;
    for (std::size_t k = 0; k < before.size(); ++k) {
      const config::Binding& twin = after[before.size() + k];
      EXPECT_TRUE(twin.disabled) << twin.name;
      EXPECT_EQ(twin.gesture, before[k].gesture) << twin.name;
      // A binding that already arrived disabled carries the suffix, so its twin has the same name.
      // One that arrived enabled as "Copy" gets a twin called "Copy (review)".
      const std::string name =
          before[k].disabled ? before[k].name : before[k].name + std::string(kSuffix);
      EXPECT_EQ(twin.name, name);
    }
  }
}

}  // namespace
}  // namespace tw::strokesplus
