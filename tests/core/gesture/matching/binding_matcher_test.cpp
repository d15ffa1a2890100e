/*
 * Checks how a recorded gesture is matched to the bindings of an ordered list of scopes. The input
 * pattern carries an empty trace where a stroke was drawn, while the stroke's geometry travels
 * beside it as grid steps and, for shapes, as raw points. match_bindings takes the first scope
 * that yields a result, and inside one scope a close trace beats a shape, which beats a weak
 * trace. rematch_by_corners is a separate second attempt that compares corner steps instead, and
 * it returns a binding only when the choice is unambiguous. Results point into the scopes passed
 * in, so each test keeps its scopes alive while it reads them.
 */
#include "core/gesture/matching/binding_matcher.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/trace_match.h"
#include "support/config_builders.h"

namespace tw {
namespace {

using config::MouseButton;
using config::Scope;
using config::ScopeKind;
using recognition::GridStep;
using recognition::Point;
using testing::app_scope;
using testing::binding;
using testing::global_scope;
using testing::press;
using testing::press_key;
using testing::press_wheel;
using testing::shape;
using testing::trace;
using testing::wheel;

const config::Step kRight = press(MouseButton::kRight);
// The empty trace only marks where the stroke sits among the steps. The drawn geometry goes to the
// matcher as a separate argument, so one pattern serves strokes in any direction.
const std::vector<config::Step> kRightTrace = {kRight, trace({})};
// Flat x, y pairs: (0,0), (50,0), (50,50). The two legs are equally long, so a drawn right-down
// stroke is compared with 1:1 proportions, and the errors quoted in the tests below depend on
// that.
const std::vector<std::int32_t> kRightDown = {0, 0, 50, 0, 50, 50};

// Stands in for the default configuration's global scope.
Scope default_global() {
  // The points run from x = 50 to x = 0, which makes this a leftward stroke. "back then key" has
  // the same trace, so only the number of steps separates the two.
  config::Binding back = binding("back", {kRight, trace({50, 0, 0, 0})});
  back.name_key = "builtin.gesture.back";
  return global_scope({
      binding("forward", {kRight, trace({0, 0, 50, 0})}),
      back,
      binding("up", {kRight, trace({0, 50, 0, 0})}),
      binding("right then down", {kRight, trace(kRightDown)}),
      binding("middle back", {press(MouseButton::kMiddle), trace({50, 0, 0, 0})}),
      binding("back then key", {kRight, trace({50, 0, 0, 0}), press_key(65)}),
  });
}

// Turning a missing result into a name lets the tables hold plain strings and makes a failed
// comparison print which binding won. The name is returned by value, so it stays valid after the
// scope is gone.
std::string outcome_name(const std::optional<MatchOutcome>& outcome) {
  return outcome ? outcome->binding->name : "<none>";
}

std::vector<Point> circle(double radius, int n) {
  std::vector<Point> points;
  // The bound is inclusive, so n + 1 points come out and the last one falls back on the first, up
  // to rounding. That closes the circle.
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

std::vector<std::int32_t> template_of(const std::vector<Point>& points) {
  // The sample is dereferenced without a test, so callers must pass a stroke long enough to give
  // one. The two-point dot used further down would not do.
  return recognition::sample_to_template(*recognition::make_shape_sample(points));
}

TEST(BindingMatcher, PicksTheBackGestureForALeftStroke) {
  const Scope global = default_global();
  const Scope* scopes[] = {&global};
  const std::vector<GridStep> left = {{-12, 0}};
  const std::optional<MatchOutcome> outcome =
      match_bindings(scopes, kRightTrace, left, std::nullopt);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->binding->name_key, "builtin.gesture.back");
  EXPECT_EQ(outcome->scope, &global);
  // The pattern variant must hold a trace at index 1, or std::get throws. The stored stroke is 50
  // units long and the drawn one 12 cells, yet the error is exactly zero: direction and proportion
  // count, not size.
  const auto& points = std::get<config::TraceStep>(outcome->binding->pattern[1]).points;
  EXPECT_EQ(recognition::compare_template(points, left).error, 0.0);
}

TEST(BindingMatcher, InputMustHaveThePatternsLength) {
  const Scope global = default_global();
  const Scope* scopes[] = {&global};
  const std::vector<GridStep> left = {{-12, 0}};
  // The first two steps alone would fit "back", so this shows that a pattern which is merely a
  // prefix of the input is not accepted. The one three-step binding ends in a key, not a left
  // button press.
  const std::vector<config::Step> longer = {kRight, trace({}), press(MouseButton::kLeft)};
  EXPECT_FALSE(match_bindings(scopes, longer, left, std::nullopt));
  const std::vector<config::Step> with_key = {kRight, trace({}), press_key(65)};
  EXPECT_EQ(outcome_name(match_bindings(scopes, with_key, left, std::nullopt)), "back then key");
}

// With no stroke in the input, the last enabled binding that fits is chosen, whether it names a
// wheel turn or accepts either direction. Swapping the first two bindings therefore swaps the
// winner. Bindings that do not fit, or that are built with the trailing true, are passed over
// without hiding an earlier fit: "press off" comes last, but "press" wins. An empty pattern does
// not match even an empty input.
TEST(BindingMatcher, ExactMatchesTakeTheLastInTheScope) {
  const std::vector<config::Step> wheel_up = {kRight, press_wheel(-1)};
  const config::Binding by_press = binding("press", {kRight, press_wheel(-1)});
  const config::Binding by_wheel = binding("wheel", {kRight, wheel(false)});
  const config::Binding horizontal = binding("horizontal", {kRight, wheel(true)});
  struct Case {
    std::vector<config::Binding> bindings;
    std::vector<config::Step> input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{by_press, by_wheel}, wheel_up, "wheel"},
      {{by_wheel, by_press}, wheel_up, "press"},
      {{by_wheel, horizontal}, wheel_up, "wheel"},
      {{by_press, by_wheel}, {kRight, press_wheel(1)}, "wheel"},
      {{by_wheel}, {kRight, press_wheel(0)}, "<none>"},  // a zero turn is no turn
      {{horizontal}, wheel_up, "<none>"},
      {{by_press, binding("press off", {kRight, press_wheel(-1)}, true)}, wheel_up, "press"},
      {{binding("off", {kRight, press_wheel(-1)}, true)}, wheel_up, "<none>"},
      {{binding("shift", {kRight, press_key(160)})}, {kRight, press_key(16)}, "shift"},
      {{binding("shift", {kRight, press_key(160)})}, {kRight, press_key(161)}, "shift"},
      {{binding("r", {kRight, press_key(82)})}, {kRight, press_key(83)}, "<none>"},
      {{binding("first", {kRight, press_key(65)}), binding("second", {kRight, press_key(65)})},
       {kRight, press_key(65)},
       "second"},
      {{binding("empty", {})}, {}, "<none>"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // The scope has to be a named local, because the matcher takes pointers to scopes and its
    // outcome refers to a binding held there.
    const Scope s = global_scope(cases[i].bindings);
    const Scope* scopes[] = {&s};
    EXPECT_EQ(outcome_name(match_bindings(scopes, cases[i].input, {}, std::nullopt)),
              cases[i].expected);
  }
}

TEST(BindingMatcher, EqualTracesInOneScopeFollowTheCandidateChoice) {
  // Unlike equal exact patterns, a close tie keeps the earlier binding and a
  // weak tie is refused.
  const Scope s = global_scope({binding("first", {kRight, trace(kRightDown)}),
                                binding("second", {kRight, trace(kRightDown)})});
  const Scope* scopes[] = {&s};
  // Scaled to the template's two unit legs, 10 and 10 cells become 1 and 1, an error of zero. 13
  // and 7 become 1.3 and 0.7, which is 0.3 off on each leg and 0.6 in all, enough to count as
  // weak.
  const std::vector<GridStep> close = {{10, 0}, {0, 10}};
  const std::vector<GridStep> weak = {{13, 0}, {0, 7}};
  EXPECT_EQ(outcome_name(match_bindings(scopes, kRightTrace, close, std::nullopt)), "first");
  EXPECT_EQ(outcome_name(match_bindings(scopes, kRightTrace, weak, std::nullopt)), "<none>");
}

TEST(BindingMatcher, EarlierScopeWinsEvenWithAWeakMatch) {
  // Steps (16,0),(0,5): error about 1.05 against the unit right-down
  // template, about 0.095 against three-right-one-down.
  const std::vector<GridStep> steps = {{16, 0}, {0, 5}};
  const Scope app = app_scope("app", "app.exe", {binding("weak", {kRight, trace(kRightDown)})});
  const Scope global = global_scope({binding("close", {kRight, trace({0, 0, 150, 0, 150, 50})})});
  const Scope* app_first[] = {&app, &global};
  const std::optional<MatchOutcome> outcome =
      match_bindings(app_first, kRightTrace, steps, std::nullopt);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->binding->name, "weak");
  EXPECT_EQ(outcome->scope, &app);
  // Only the order of the array changes here, and the winner changes with it. Priority comes from
  // position in the list, not from the kind of scope or from the better error.
  const Scope* global_first[] = {&global, &app};
  EXPECT_EQ(outcome_name(match_bindings(global_first, kRightTrace, steps, std::nullopt)), "close");
}

// Each row gives the matcher the same input pattern and varies the bindings, the steps and whether
// raw points are supplied. The order of bindings is mixed between rows to show that the kind of
// match decides: the close trace wins although it is listed after the circle.
TEST(BindingMatcher, ShapeBeatsAWeakTraceButNotACloseOne) {
  const std::vector<Point> drawn = circle(100, 128);
  const std::vector<std::int32_t> circle_template = template_of(drawn);
  const std::vector<GridStep> weak_steps = {{13, 0}, {0, 7}};  // error 0.6
  const std::vector<GridStep> close_steps = {{10, 0}, {0, 10}};
  const config::Binding weak = binding("trace", {kRight, trace(kRightDown)});
  // The first template is invalid and the second is the drawn circle itself. The binding still
  // wins, so one bad template does not disqualify the others beside it.
  const config::Binding circle_binding =
      binding("circle", {kRight, shape({{1, 2, 3}, circle_template})});
  // Holds the same circle template as the binding above, so the two score alike and neither can be
  // preferred. The shape stage then gives no winner and the weak trace is used after all.
  const config::Binding twin = binding("twin", {kRight, shape({circle_template})});
  const config::Binding broken = binding("broken", {kRight, shape({{1, 2, 3}})});
  struct Case {
    std::string name;
    std::vector<config::Binding> bindings;
    std::vector<GridStep> steps;
    bool with_points;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"shape over weak trace", {weak, circle_binding}, weak_steps, true, "circle"},
      {"close trace over shape", {circle_binding, weak}, close_steps, true, "trace"},
      {"no points: no shape stage", {weak, circle_binding}, weak_steps, false, "trace"},
      {"tied shapes fall back to the weak trace",
       {weak, circle_binding, twin},
       weak_steps,
       true,
       "trace"},
      {"invalid templates never match", {weak, broken}, weak_steps, true, "trace"},
      {"shape alone", {circle_binding}, {}, true, "circle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scope s = global_scope(c.bindings);
    const Scope* scopes[] = {&s};
    std::optional<std::span<const Point>> points;
    // The optional holds a view of the drawn points, not a copy. Left empty, it switches off the
    // shape stage even when a shape binding would fit.
    if (c.with_points) points = drawn;
    EXPECT_EQ(outcome_name(match_bindings(scopes, kRightTrace, c.steps, points)), c.expected);
  }
}

TEST(BindingMatcher, ShapeInALaterScopeReusesTheSample) {
  const std::vector<Point> drawn = circle(80, 200);
  // The square is a valid shape that the circle does not resemble closely enough, so the first
  // scope runs its shape stage without a winner and the search goes on to the next scope.
  const Scope app = app_scope(
      "app", "app.exe",
      {binding("square",
               {kRight, shape({template_of({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})})})});
  const Scope global = global_scope({binding("circle", {kRight, shape({template_of(drawn)})})});
  const Scope* scopes[] = {&app, &global};
  const std::optional<MatchOutcome> outcome = match_bindings(scopes, kRightTrace, {}, drawn);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->binding->name, "circle");
  EXPECT_EQ(outcome->scope, &global);
  // A stroke too short for a sample skips the shape stage everywhere.
  const std::vector<Point> dot = {{0, 0}, {0.5, 0}};
  EXPECT_FALSE(match_bindings(scopes, kRightTrace, {}, dot));
}

// The four templates hold an odd number of coordinates, a single point, nothing, and two equal
// points, so none describes a usable segment. Matching must report no result for them instead of
// failing. An empty stroke and an empty scope list end the same way.
TEST(BindingMatcher, MalformedTracesOnlyFailToMatch) {
  const Scope s = global_scope({
      binding("odd", {kRight, trace({50, 0, 0})}),
      binding("short", {kRight, trace({0, 0})}),
      binding("empty", {kRight, trace({})}),
      binding("repeat", {kRight, trace({0, 0, 0, 0})}),
  });
  const Scope* scopes[] = {&s};
  const std::vector<GridStep> left = {{-5, 0}};
  EXPECT_FALSE(match_bindings(scopes, kRightTrace, left, std::nullopt));
  EXPECT_FALSE(match_bindings(scopes, kRightTrace, {}, std::nullopt));
  EXPECT_FALSE(match_bindings({}, kRightTrace, left, std::nullopt));
}

// ---- Corner retry ---------------------------------------------------------

const std::vector<GridStep> kCorners = {{30, 0}, {0, 20}};  // right, down

// The middle step (3,3) is diagonal, so the quantised stroke has three directions and neither
// two-point nor three-point template fits it. The decision then rests on the corners alone.
// Without corners, or without an input pattern to try, the result is null.
TEST(CornerRematch, AcceptsTheOneBindingTheCornersFit) {
  const Scope s = global_scope({binding("left", {kRight, trace({50, 0, 0, 0})}),
                                binding("right down", {kRight, trace(kRightDown)})});
  const Scope* scopes[] = {&s};
  const std::vector<std::vector<config::Step>> alternatives = {kRightTrace};
  // The quantised stroke fits nothing, so any accepted binding may win.
  const std::vector<GridStep> steps = {{10, 0}, {3, 3}, {0, 10}};
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, steps, kCorners), &s.bindings[1]);
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, steps, {}), nullptr);
  EXPECT_EQ(rematch_by_corners(scopes, {}, steps, kCorners), nullptr);
}

// Both templates run right and then down, and the corners suit each: 1.2 and 0.8 against 1 and 1,
// or 1.8 and 1.2 against 2 and 1. The later scope holds a single fitting binding, but ambiguity in
// the earlier scope ends the search, so it is not used to settle the matter.
TEST(CornerRematch, TwoAcceptedBindingsInOneScopeGiveNothing) {
  const Scope s =
      global_scope({binding("right down", {kRight, trace(kRightDown)}),
                    binding("long right down", {kRight, trace({0, 0, 100, 0, 100, 50})})});
  const Scope later =
      global_scope({binding("right down again", {kRight, trace(kRightDown)})}, "later");
  const Scope* scopes[] = {&s, &later};
  const std::vector<std::vector<config::Step>> alternatives = {kRightTrace};
  const std::vector<GridStep> steps = {{10, 0}, {3, 3}, {0, 10}};
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, steps, kCorners), nullptr);
}

// When the quantised stroke does fit some bindings by direction, the corner choice must be one of
// them. The same corners therefore give null for the first stroke and a binding for the second.
TEST(CornerRematch, WhitelistKeepsToBindingsTheQuantisedStrokeFits) {
  const Scope s =
      global_scope({binding("right down", {kRight, trace(kRightDown)}),
                    binding("right down right", {kRight, trace({0, 0, 50, 0, 50, 50, 100, 50})})});
  const Scope* scopes[] = {&s};
  const std::vector<std::vector<config::Step>> alternatives = {kRightTrace};
  // Quantised as right, down, right: only the three-segment binding fits
  // those directions, so the corners' two-segment choice is refused.
  const std::vector<GridStep> three = {{10, 0}, {0, 10}, {10, 0}};
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, three, kCorners), nullptr);
  // Quantised as right, down: the corner choice is whitelisted.
  const std::vector<GridStep> two = {{10, 0}, {0, 12}};
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, two, kCorners), &s.bindings[0]);
}

TEST(CornerRematch, TriesEveryAlternativeInputPattern) {
  const Scope s = global_scope({binding("with key", {kRight, press_key(65), trace(kRightDown)})});
  const Scope* scopes[] = {&s};
  // The first alternative has two steps and cannot fit the three-step binding, so a result proves
  // that the second was tried too. There the stroke is the last step, which also shows that its
  // place is not fixed.
  const std::vector<std::vector<config::Step>> alternatives = {kRightTrace,
                                                               {kRight, press_key(65), trace({})}};
  const std::vector<GridStep> diagonal = {{4, 4}};
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, diagonal, kCorners), &s.bindings[0]);
}

TEST(CornerRematch, IrregularCornersAreRejected) {
  // Error 1.6 above 1.25 and the 1:9 proportions fail the regularity rule.
  const Scope s = global_scope({binding("right down", {kRight, trace(kRightDown)})});
  const Scope* scopes[] = {&s};
  const std::vector<std::vector<config::Step>> alternatives = {kRightTrace};
  const std::vector<GridStep> diagonal = {{4, 4}};
  // Scaled to two units these legs are 1.8 and 0.2, each 0.8 away from the template. The diagonal
  // stroke fits no binding, so the refusal comes from the corners and not from the whitelist.
  const std::vector<GridStep> corners = {{45, 0}, {0, 5}};
  EXPECT_EQ(rematch_by_corners(scopes, alternatives, diagonal, corners), nullptr);
}

}  // namespace
}  // namespace tw
