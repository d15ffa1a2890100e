#include "core/config/library/gesture_library.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/default_config.h"

namespace tw::library {
namespace {

using config::Binding;
using config::Config;
using config::Gesture;
using config::Step;

Step trace(std::vector<std::int32_t> points) {
  return config::TraceStep{std::move(points)};
}
Step press_right() {
  return config::PressStep{config::MouseKey{config::MouseButton::kRight}};
}

// A valid circle-like template of 128 values.
std::vector<std::int32_t> circle_template() {
  std::vector<std::int32_t> t;
  for (int i = 0; i < 64; ++i) {
    double a = 2 * std::numbers::pi * i / 64;
    t.push_back(static_cast<std::int32_t>(std::lround(500 * std::cos(a))));
    t.push_back(static_cast<std::int32_t>(std::lround(500 * std::sin(a))));
  }
  return t;
}

Binding binding(std::vector<Step> pattern, std::optional<std::string> gesture = std::nullopt) {
  Binding b;
  b.name = "b";
  b.pattern = std::move(pattern);
  b.gesture = std::move(gesture);
  return b;
}

config::Scope scope(config::ScopeKind kind, std::vector<Binding> bindings) {
  config::Scope s;
  s.id = "s";
  s.kind = kind;
  s.bindings = std::move(bindings);
  return s;
}

TEST(GestureLibrary, PatternAcceptance) {
  const auto circle = circle_template();
  auto bad_value = circle;
  bad_value[5] = 1001;
  struct Case {
    const char* name;
    std::vector<Step> pattern;
    bool ok;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"press and edge", {press_right(), config::EdgeStep{3}}, true},
      {"trace of two points", {trace({0, 0, 50, 0})}, true},
      {"trace of 3 numbers", {press_right(), trace({0, 0, 50})}, false},
      {"shape with one good template", {config::ShapeStep{{bad_value, circle}}}, true},
      {"shape without templates", {config::ShapeStep{}}, false},
      {"shape with a value beyond 1000", {config::ShapeStep{{bad_value}}}, false},
      {"shape of 126 values",
       {config::ShapeStep{{std::vector<std::int32_t>(circle.begin(), circle.end() - 2)}}},
       false},
      {"shape of zeros", {config::ShapeStep{{std::vector<std::int32_t>(128, 0)}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(library_pattern_ok(c.pattern), c.ok);
  }
}

TEST(GestureLibrary, NextIdIsOneAboveTheLargestNumberedId) {
  struct Case {
    std::vector<std::string> ids;
    const char* next;
  };
  const Case cases[] = {
      {{}, "g1"},
      {{"g2", "g10", "gx", "h7"}, "g11"},
      {{"g1", "g7", "gx"}, "g8"},
      {{"g+5", "g", "g+", "g-9", "G20", "g 3", "g3x"}, "g6"},
      {{"g007"}, "g8"},
      {{"g4294967295"}, "g4294967296"},
      {{"g4294967296", "g2"}, "g3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.ids));
    std::vector<Gesture> library;
    for (const auto& id : c.ids) library.push_back({id, "", {press_right()}});
    EXPECT_EQ(next_gesture_id(library), c.next);
  }
}

TEST(GestureLibrary, TidyingKeepsFirstOfRepeatedIdsAndClearsStaleLinks) {
  Config config;
  const std::vector<Step> left = {press_right(), trace({50, 0, 0, 0})};
  const std::vector<Step> right = {press_right(), trace({0, 0, 50, 0})};
  config.gestures = {
      {"g1", "first", left},
      {"g1", "second", right},
      {"", "no id", left},
      {"g2", "empty", {}},
      {"g3", "short", {trace({0, 0, 50})}},
      {"g4", "ok", right},
  };
  config.scopes.push_back(scope(config::ScopeKind::kGlobal,
                                {binding(left, "g1"), binding(right, "g1"), binding(right, "g9"),
                                 binding(right, "g4"), binding(left)}));
  EXPECT_EQ(drop_stale_gesture_refs(config), 2u);
  ASSERT_EQ(config.gestures.size(), 2u);
  EXPECT_EQ(config.gestures[0].name, "first");
  EXPECT_EQ(config.gestures[1].id, "g4");
  const auto& b = config.scopes[0].bindings;
  EXPECT_EQ(b[0].gesture, "g1");
  EXPECT_EQ(b[1].gesture, std::nullopt);
  EXPECT_EQ(b[2].gesture, std::nullopt);
  EXPECT_EQ(b[2].pattern, right);  // a binding keeps its own pattern and fires with it
  EXPECT_EQ(b[3].gesture, "g4");
  EXPECT_EQ(b[4].gesture, std::nullopt);
}

TEST(GestureLibrary, PromotionAddsGlobalPatternsAndLinksEveryScope) {
  const std::vector<Step> a = {press_right(), trace({0, 0, 50, 0})};
  const std::vector<Step> b = {press_right(), trace({0, 0, 0, 50})};
  const std::vector<Step> c = {press_right(), trace({0, 50, 0, 0})};
  Binding draft = binding(c);
  draft.draft = true;
  Config config;
  config.gestures = {{"g5", "kept", b}};
  config.scopes.push_back(scope(config::ScopeKind::kApp, {binding(a), binding(c)}));
  config.scopes.push_back(scope(
      config::ScopeKind::kGlobal,
      {binding(a), binding(a), draft, binding({trace({0, 0, 50})}), binding(b), binding({})}));

  EXPECT_EQ(promote_to_library(config, false), 1u);
  ASSERT_EQ(config.gestures.size(), 2u);
  EXPECT_EQ(config.gestures[1].id, "g6");
  EXPECT_EQ(config.gestures[1].name, "");
  EXPECT_EQ(config.gestures[1].pattern, a);
  const auto& app = config.scopes[0].bindings;
  const auto& global = config.scopes[1].bindings;
  EXPECT_EQ(app[0].gesture, "g6");  // linked though app scopes add nothing
  EXPECT_EQ(app[1].gesture, std::nullopt);
  EXPECT_EQ(global[0].gesture, "g6");
  EXPECT_EQ(global[1].gesture, "g6");
  EXPECT_EQ(global[2].gesture, std::nullopt);  // drafts are neither added nor linked
  EXPECT_EQ(global[3].gesture, std::nullopt);
  EXPECT_EQ(global[4].gesture, "g5");
  EXPECT_EQ(global[5].gesture, std::nullopt);

  // With all scopes the app scope's own pattern enters too.
  EXPECT_EQ(promote_to_library(config, true), 1u);
  EXPECT_EQ(config.gestures.back().pattern, c);
  EXPECT_EQ(config.scopes[0].bindings[1].gesture, "g7");
}

TEST(GestureLibrary, SaveCheckReportsTheFirstIssue) {
  const std::vector<Step> a{trace({0, 0, 50, 0})};
  const std::vector<Step> b{trace({0, 0, 0, 50})};
  auto with = [&](std::vector<Gesture> library, std::vector<Binding> bindings) {
    Config c;
    c.gestures = std::move(library);
    c.scopes.push_back(scope(config::ScopeKind::kGlobal, std::move(bindings)));
    return c;
  };
  using enum LibraryIssueKind;
  struct Case {
    const char* name;
    Config config;
    std::optional<LibraryIssue> issue;
  };
  const Case cases[] = {
      {"short trace", with({{"g1", "", a}, {"g2", "", {trace({0, 0, 50})}}}, {}),
       LibraryIssue{kInvalidPattern, "g2"}},
      {"empty pattern", with({{"g1", "", {}}}, {}), LibraryIssue{kInvalidPattern, "g1"}},
      {"repeated id", with({{"g1", "", a}, {"g1", "", b}}, {}), LibraryIssue{kDuplicateId, "g1"}},
      // Library issues come before binding ones, whatever the order found.
      {"library first", with({{"g1", "", a}, {"g1", "", a}}, {binding(a, "g9")}),
       LibraryIssue{kDuplicateId, "g1"}},
      {"missing id", with({{"g1", "", a}}, {binding(a, "g1"), binding(a, "g9")}),
       LibraryIssue{kDanglingReference, "g9"}},
      {"other pattern", with({{"g1", "", a}}, {binding(b, "g1")}),
       LibraryIssue{kDanglingReference, "g1"}},
      {"sound", with({{"g1", "", a}, {"g2", "", b}}, {binding(b, "g2"), binding(a)}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(check_library(c.config), c.issue) << c.name;
  EXPECT_EQ(check_library(store::default_config()), std::nullopt);
}

}  // namespace
}  // namespace tw::library
