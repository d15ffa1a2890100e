#include "core/config/config_import/import_steps.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::config_import {
namespace {

using config::AppMatch;
using config::Binding;
using config::Scope;
using config::ScopeKind;
using config::Step;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

Step kb(std::uint16_t code) {
  return config::PressStep{config::KeyboardKey{code}};
}
Step trace(std::vector<std::int32_t> points) {
  return config::TraceStep{std::move(points)};
}
const std::vector<Step> kRight{trace({0, 0, 50, 0})};
const std::vector<Step> kDown{trace({0, 0, 0, 50})};

Binding binding(std::string id, std::vector<Step> pattern) {
  Binding b;
  b.id = std::move(id);
  b.pattern = std::move(pattern);
  return b;
}

AppMatch app(std::string exe, bool regex = false) {
  AppMatch m;
  m.exe = std::move(exe);
  m.regex = regex;
  return m;
}

Scope group(std::vector<AppMatch> members) {
  Scope s;
  s.kind = ScopeKind::kGroup;
  s.members = std::move(members);
  return s;
}

TEST(ImportSteps, PatternsMatchFoldsSidedModifiers) {
  const Step t = trace({0, 0, 50, 0});
  struct Case {
    std::vector<Step> a, b;
    bool match;
  };
  const Case cases[] = {
      {{kb(162), t}, {kb(17), t}, true}, {{kb(163)}, {kb(162)}, true},
      {{kb(92)}, {kb(91)}, true},        {{kb(165)}, {kb(18)}, true},
      {{kb(160)}, {kb(17)}, false},  // Shift is not Ctrl
      {{kb(91)}, {kb(92), t}, false},    {{kb(17), t}, {kb(17), trace({0, 0, 0, 50})}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(patterns_match(c.a, c.b), c.match) << ::testing::PrintToString(c.a);
    EXPECT_EQ(patterns_match(c.b, c.a), c.match);
  }
}

TEST(ImportSteps, AppMatchesCompareByFileNameUnlessBothArePaths) {
  AppMatch titled = app("code.exe");
  titled.win_title = "x";
  struct Case {
    AppMatch a, b;
    bool equal;
  };
  const Case cases[] = {
      {app("C:\\x\\Code.exe"), app("code.exe"), true},
      {app("C:/x/CODE.EXE"), app("c:\\y\\code.exe"), false},  // two paths compare whole
      {app("C:\\x\\code.exe"), app("c:\\X\\Code.exe"), true},
      {app("code.exe"), app("notepad.exe"), false},
      {app("code.exe"), titled, false},
      {app("code.exe"), app("code.exe", true), false},
      {app("Code\\.exe", true), app("code\\.exe", true), false},  // regex only byte-equal
      {app("C:\\x\\a.exe", true), app("a.exe", true), false},
      {app("code\\.exe", true), app("code\\.exe", true), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app_matches_equal(c.a, c.b), c.equal) << c.a.exe << " / " << c.b.exe;
    EXPECT_EQ(app_matches_equal(c.b, c.a), c.equal) << c.b.exe << " / " << c.a.exe;
  }
}

TEST(ImportSteps, BindingReportsCountDraftsAndSelectConflictFree) {
  config::Config current;
  current.gestures = {{"g1", "", kDown}};
  Scope target;
  auto disabled_right = binding("t0", kRight);
  disabled_right.disabled = true;
  target.bindings = {disabled_right, binding("t1", kDown), binding("t2", {kb(17)}),
                     binding("t3", {}), binding("t4", kRight)};
  current.scopes = {Scope{}, target};

  Scope incoming;
  auto draft = binding("a", kRight);
  draft.draft = true;
  auto named_other = binding("b", kRight);
  named_other.gesture = "g1";  // id exists, pattern differs
  auto shared = binding("c", kDown);
  shared.gesture = "g7";  // another id, pattern in the library
  shared.action = config::Shell{"dir"};
  auto disabled = binding("d", {kb(163)});
  disabled.disabled = true;
  incoming.bindings = {draft,    named_other,           shared, binding("e", kRight),
                       disabled, binding("f", {kb(16)})};

  std::vector<std::string> selected{"earlier"};
  const auto reports = report_imported_bindings(incoming, 1, current, selected);
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0], (BindingReport{"b", {}, {4}, 1, true}));
  EXPECT_EQ(reports[1], (BindingReport{"c", {"shell"}, {1}, 2, false}));
  EXPECT_EQ(reports[2], (BindingReport{"e", {}, {4}, 3, false}));
  EXPECT_EQ(reports[3], (BindingReport{"d", {}, {2}, 4, false}));
  EXPECT_EQ(reports[4], (BindingReport{"f", {}, {}, 5, false}));
  EXPECT_THAT(selected, ElementsAre("earlier", "f"));

  // Without a target nothing conflicts; an empty library makes any link new.
  config::Config empty;
  selected.clear();
  const auto untargeted = report_imported_bindings(incoming, std::nullopt, empty, selected);
  ASSERT_EQ(untargeted.size(), 5u);
  for (const auto& r : untargeted) EXPECT_THAT(r.conflicts, IsEmpty());
  EXPECT_TRUE(untargeted[1].new_gesture);
  EXPECT_FALSE(untargeted[2].new_gesture);
  EXPECT_THAT(selected, ElementsAre("b", "c", "e", "f"));

  incoming.disabled = true;
  selected.clear();
  EXPECT_EQ(report_imported_bindings(incoming, std::nullopt, empty, selected).size(), 5u);
  EXPECT_THAT(selected, IsEmpty());
}

TEST(ImportSteps, GroupMovesListSharedMembersPerCurrentGroup) {
  Scope app_scope;
  app_scope.kind = ScopeKind::kApp;
  app_scope.app = app("a.exe");
  auto disabled_group = group({app("C:\\p\\B.exe"), app("z.exe")});
  disabled_group.disabled = true;
  const std::vector<Scope> current{
      Scope{}, app_scope,     group({app("a.exe"), app("q.exe")}), group({app("y.exe")}),
      Scope{}, disabled_group};
  // a.exe matches two incoming members but is listed once.
  const std::vector<AppMatch> incoming{app("A.EXE"), app("b.exe"), app("D:\\a.exe")};
  EXPECT_THAT(group_moves(current, incoming),
              ElementsAre(GroupMove{{"a.exe"}, 2}, GroupMove{{"C:\\p\\B.exe"}, 5}));
  EXPECT_THAT(group_moves(current, std::vector<AppMatch>{app("w.exe")}), IsEmpty());
}

TEST(ImportSteps, ConflictingPatternsOfSelectedReports) {
  Scope incoming;
  incoming.bindings = {binding("x", kDown), binding("y", kRight), binding("z", {kb(17)})};
  const std::vector<BindingReport> reports{
      {"y", {}, {0, 3}, 1, false}, {"z", {}, {}, 2, false}, {"x", {}, {2}, 0, false}};
  const std::vector<std::string> selected{"x", "z", "nope", "Y"};
  const auto kept = reports_by_id(reports, selected);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(&kept[0].get(), &reports[1]);
  EXPECT_EQ(&kept[1].get(), &reports[2]);
  const auto patterns = conflicting_patterns(kept, incoming);
  ASSERT_EQ(patterns.size(), 1u);  // z has no conflicts, y is not selected
  EXPECT_EQ(&patterns[0].get(), &incoming.bindings[0].pattern);
}

}  // namespace
}  // namespace tw::config_import
