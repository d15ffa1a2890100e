#include "core/config/config_import/scope_plan.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/config_builders.h"

namespace tw::config_import {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tw::testing::app_scope;
using tw::testing::global_scope;
using tw::testing::group_scope;
using tw::testing::special_scope;

// A planner that tells which target each scope was planned against and
// keeps one pattern per scope in the shared list.
struct RecordingPlanner {
  std::vector<std::string> calls;

  BindingPlanner planner() {
    return [this](const config::Scope& scope, std::optional<std::size_t> target,
                  const config::Config&, std::vector<std::vector<config::Step>>& shared) {
      calls.push_back(scope.id + (target ? "→" + std::to_string(*target) : "→none"));
      shared.push_back({tw::testing::press_key(static_cast<std::uint16_t>(shared.size()))});
      BindingReport report;
      report.id = scope.id + "-b";
      return std::vector<BindingReport>{report};
    };
  }
};

std::vector<std::optional<std::uint64_t>> targets(const std::vector<ScopePlanEntry>& entries) {
  std::vector<std::optional<std::uint64_t>> out;
  for (const ScopePlanEntry& e : entries) out.push_back(e.target);
  return out;
}

TEST(PlanScopeEntries, EachKindFindsItsFirstMatchingScope) {
  config::Config current;
  config::Scope regex_app = app_scope("regex", "tool.exe");
  regex_app.app->regex = true;
  current.scopes = {app_scope("path", R"(C:\Tools\Tool.EXE)"),
                    global_scope({}, "g1"),
                    global_scope({}, "g2"),
                    group_scope("abc", {"a.exe", "b.exe", "c.exe"}),
                    group_scope("ba", {"b.exe", "a.exe"}),
                    special_scope("taskbar", config::SpecialArea::kTaskbar),
                    special_scope("desktop", config::SpecialArea::kDesktop),
                    regex_app,
                    group_scope("empty", {})};
  config::Scope no_match = app_scope("no match", "");
  no_match.app.reset();
  config::Scope no_area = tw::testing::scope("no area", config::ScopeKind::kSpecial);
  const std::vector<config::Scope> incoming = {
      global_scope({}, "in g1"),
      global_scope({}, "in g2"),
      group_scope("in ab", {"A.exe", "b.exe"}),
      group_scope("in abb", {"a.exe", "b.exe", "b.exe"}),
      app_scope("in tool", "tool.exe"),
      no_match,
      special_scope("in desktop", config::SpecialArea::kDesktop),
      no_area,
      group_scope("in empty", {}),
  };
  RecordingPlanner recorder;
  std::vector<std::vector<config::Step>> shared;
  const auto entries = plan_scope_entries(incoming, current, shared, recorder.planner());
  EXPECT_THAT(targets(entries),
              ElementsAre(1, 1, 4, std::nullopt, 0, std::nullopt, 6, std::nullopt, 8));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].index, i);
    EXPECT_THAT(entries[i].bindings,
                ElementsAre(::testing::Field(&BindingReport::id, incoming[i].id + "-b")));
  }
  EXPECT_EQ(recorder.calls.front(), "in g1→1");
  EXPECT_EQ(recorder.calls[5], "no match→none");
  EXPECT_EQ(shared.size(), incoming.size());
}

TEST(PlanScopeEntries, UnmatchedGroupsListTheProgramsToMove) {
  config::Config current;
  current.scopes = {group_scope("ab c", {"a.exe", "b.exe", "c.exe"}), global_scope(),
                    app_scope("b app", "b.exe"), group_scope("bc", {"B.EXE", "c.exe"})};
  const std::vector<config::Scope> incoming = {group_scope("in ab", {"a.exe", "b.exe"}),
                                               group_scope("in abc", {"c.exe", "b.exe", "a.exe"}),
                                               app_scope("in a", "a.exe")};
  RecordingPlanner recorder;
  std::vector<std::vector<config::Step>> shared;
  const auto entries = plan_scope_entries(incoming, current, shared, recorder.planner());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].target, std::nullopt);
  EXPECT_THAT(entries[0].moves,
              ElementsAre(GroupMove{{"a.exe", "b.exe"}, 0}, GroupMove{{"B.EXE"}, 3}));
  EXPECT_EQ(entries[1].target, 0u);
  EXPECT_THAT(entries[1].moves, IsEmpty());
  EXPECT_THAT(entries[2].moves, IsEmpty());
}

TEST(PlanScopeEntries, DisabledScopesGetTheirSwitchAndNothingGivesNothing) {
  std::vector<config::Scope> incoming = {global_scope(), app_scope("a", "a.exe"),
                                         app_scope("b", "b.exe")};
  incoming[2].disabled = true;
  RecordingPlanner recorder;
  std::vector<std::vector<config::Step>> shared;
  const auto entries = plan_scope_entries(incoming, config::Config{}, shared, recorder.planner());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].disable_id, std::nullopt);
  EXPECT_EQ(entries[2].disable_id, "disable:2");

  RecordingPlanner untouched;
  EXPECT_THAT(plan_scope_entries({}, config::Config{}, shared, untouched.planner()), IsEmpty());
  EXPECT_THAT(untouched.calls, IsEmpty());
}

}  // namespace
}  // namespace tw::config_import
