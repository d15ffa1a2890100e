/*
 * Checks when two step sequences count as the same pattern and when a sequence contains a given
 * step. A table pairs sequences that differ in length or in one parameter with the verdict
 * expected, and direct calls cover containment.
 */
#include "core/config/library/patterns.h"

#include <vector>

#include <gtest/gtest.h>

namespace tw::library {
namespace {

using config::Step;

TEST(Patterns, EqualityComparesKindAndEveryParameter) {
  const Step right = config::PressStep{config::MouseKey{config::MouseButton::kRight}};
  const Step left = config::PressStep{config::MouseKey{config::MouseButton::kLeft}};
  const Step kb17 = config::PressStep{config::KeyboardKey{17}};
  const Step wheel_up = config::PressStep{config::WheelKey{-1}};
  const Step trace = config::TraceStep{{0, 0, 50, 0}};
  const Step edge3 = config::EdgeStep{3};
  const Step hwheel = config::WheelStep{true};
  const Step vwheel = config::WheelStep{false};
  const Step shape = config::ShapeStep{{{1, 2}, {3}}};
  const Step lp = config::LongPressStep{};
  struct Case {
    std::vector<Step> a, b;
    bool equal;
  };
  // The wheel rows differ only in sign, -1 against 1, and the shape rows only in a second
  // template, {3}, so a comparison that stopped at the kind or at the first template would fail
  // here.
  const Case cases[] = {
      {{right, trace}, {right, trace}, true},
      {{right, trace}, {right}, false},
      {{right}, {left}, false},
      {{kb17}, {config::PressStep{config::KeyboardKey{16}}}, false},
      {{wheel_up}, {config::PressStep{config::WheelKey{1}}}, false},
      {{trace}, {config::TraceStep{{0, 0, 0, 50}}}, false},
      {{edge3}, {config::EdgeStep{6}}, false},
      {{hwheel}, {vwheel}, false},
      {{shape}, {config::ShapeStep{{{1, 2}}}}, false},
      {{lp}, {config::LongPressStep{}}, true},
      {{}, {}, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(patterns_equal(cases[i].a, cases[i].b), cases[i].equal);
  }
  // The step looked for is a separately built object, so containment has to go by value.
  EXPECT_TRUE(pattern_contains(std::vector<Step>{right, lp}, config::LongPressStep{}));
  EXPECT_FALSE(pattern_contains(std::vector<Step>{right, trace}, lp));
  EXPECT_FALSE(pattern_contains(std::vector<Step>{}, right));
}

}  // namespace
}  // namespace tw::library
