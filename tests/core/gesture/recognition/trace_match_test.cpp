/*
 * Checks how a sequence of grid steps is matched against stored patterns, which are flat lists of
 * x, y points. Comparing one pattern pairs each segment with a step, requires the same direction
 * and sums the length differences after scaling into an error. Choosing takes the smallest error
 * among the candidates, then decides whether it is good enough or has to be refused. The rule for
 * regular matches, which lets larger errors through for even figures, is also tested by itself.
 */
#include "core/gesture/recognition/trace_match.h"

#include <vector>

#include <gtest/gtest.h>

namespace tw::recognition {
namespace {

using Pattern = std::vector<std::int32_t>;
using Steps = std::vector<GridStep>;

const Pattern kRightDown = {0, 0, 50, 0, 50, 50};
const Pattern kSquare = {0, 0, 50, 0, 50, 50, 0, 50, 0, 0};

TEST(CompareTemplate, ScalesStepsToTheTemplate) {
  struct Case {
    const char* name;
    Pattern pattern;
    Steps steps;
    bool matched;
    double error;
  };
  // Segments count in units of 50 and the steps are scaled to the same total. For {10, 0}, {0, 5}
  // against two units the factor is 2 / 15, giving 4/3 and 2/3, each 1/3 off, so the error is 2/3.
  // In (3,1) the 3 becomes 1 and the sideways 1 becomes 1/3. Truncation turns 99 into one unit and
  // 149 into two. The extreme pair differs by more than 32 bits can hold.
  const Case cases[] = {
      {"exact proportions", kRightDown, {{10, 0}, {0, 10}}, true, 0},
      {"half as long down", kRightDown, {{10, 0}, {0, 5}}, true, 2.0 / 3},
      {"much shorter down", kRightDown, {{10, 0}, {0, 2}}, true, 4.0 / 3},
      {"(3,1) counts as right", {0, 0, 50, 0}, {{3, 1}}, true, 1.0 / 3},
      {"longer template segments", {0, 0, 100, 0, 100, 50}, {{4, 0}, {0, 2}}, true, 0},
      {"non-multiples truncate per segment", {0, 0, 99, 0, 99, 149}, {{1, 0}, {0, 2}}, true, 0},
      {"wrong direction", kRightDown, {{10, 0}, {0, -10}}, false, 0},
      {"count mismatch", {0, 0, 50, 0}, {{3, 0}, {0, 3}}, false, 0},
      {"no steps", {0, 0, 50, 0}, {}, false, 0},
      {"odd length", {0, 0, 50, 0, 50}, {{3, 0}}, false, 0},
      {"two integers", {0, 0}, {{3, 0}}, false, 0},
      {"repeated point has no direction", {0, 0, 0, 0}, {{3, 0}}, false, 0},
      {"extreme coordinates do not wrap", {-2147483647 - 1, 0, 2147483647, 0}, {{1, 0}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TemplateComparison got = compare_template(c.pattern, c.steps);
    EXPECT_EQ(got.matched, c.matched);
    // The error is checked for matches alone; the 0 in the other rows is a filler.
    if (c.matched) {
      EXPECT_NEAR(got.error, c.error, 1e-12);
    }
  }
}

TEST(ChooseCandidate, AcceptsCloseUniqueOrRegularMatches) {
  struct Case {
    const char* name;
    Pattern pattern;
    Steps steps;
    bool found;
  };
  // With two steps, an error of 4/3 is over 1.25 and refused. The square with steps 10, 4, 10, 3
  // has an error of about 1.93, also over 1.25, yet passes as a regular figure; with a shortest
  // step of 2 it is no longer even enough.
  const Case cases[] = {
      {"close", kRightDown, {{10, 0}, {0, 10}}, true},
      {"not close but within 1.25", kRightDown, {{10, 0}, {0, 5}}, true},
      {"over 1.25 with two steps", kRightDown, {{10, 0}, {0, 2}}, false},
      {"square with shortest step 3", kSquare, {{10, 0}, {0, 4}, {-10, 0}, {0, -3}}, true},
      {"square with shortest step 2", kSquare, {{10, 0}, {0, 4}, {-10, 0}, {0, -2}}, false},
      {"no matching candidate", kRightDown, {{10, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TraceCandidate candidates[] = {{c.pattern, c.steps}};
    EXPECT_EQ(choose_candidate(candidates).found, c.found);
  }
}

TEST(ChooseCandidate, PicksTheSmallestErrorAndRefusesWeakTies) {
  const Pattern right = {0, 0, 50, 0};
  const Steps close = {{3, 0}};
  const Steps weak = {{3, 1}};  // error 1/3 against `right`
  const Pattern up = {0, 50, 0, 0};

  // The first candidate points the other way and does not match, so index 1 shows that positions
  // count in the full list and that the earlier of two equal matches is reported.
  const TraceCandidate tied_close[] = {{up, close}, {right, close}, {right, close}};
  const MatchResult a = choose_candidate(tied_close);
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.index, 1u);
  EXPECT_EQ(a.error, 0);

  // The same tie at an error of 1/3 is not close enough to be accepted.
  const TraceCandidate tied_weak[] = {{up, weak}, {right, weak}, {right, weak}};
  const MatchResult tied = choose_candidate(tied_weak);
  EXPECT_FALSE(tied.found);
  EXPECT_TRUE(tied.matched);  // the best is still reported
  EXPECT_EQ(tied.index, 1u);
  EXPECT_NEAR(tied.error, 1.0 / 3, 1e-12);

  const Steps square_steps = {{6, 0}, {0, 6}};
  // The second candidate fits with error 0 and must replace the first match, whose error is 1/3.
  const TraceCandidate better_later[] = {{right, weak}, {kRightDown, square_steps}};
  const MatchResult b = choose_candidate(better_later);
  EXPECT_TRUE(b.found);
  EXPECT_EQ(b.index, 1u);

  EXPECT_FALSE(choose_candidate({}).found);
  EXPECT_FALSE(choose_candidate({}).matched);
}

TEST(IsRegularMatch, NeedsUnitSegmentsThreeStepsAndEvenLengths) {
  const Steps even = {{10, 0}, {0, 4}, {-10, 0}, {0, -3}};
  // Two very uneven steps still pass, because at an error of 1.25 the stricter conditions do not
  // apply yet. The last expectation has the same pattern with even steps and fails at error 5, as
  // two steps are too few.
  EXPECT_TRUE(is_regular_match(kRightDown, Steps{{1, 0}, {0, 9}}, 1.25));
  EXPECT_TRUE(is_regular_match(kSquare, even, 5));
  EXPECT_FALSE(is_regular_match(kSquare, Steps{{10, 0}, {0, 4}, {-10, 0}, {0, -2}}, 5));
  // The first segment is 100 long, two units instead of one, so three even steps do not help.
  EXPECT_FALSE(
      is_regular_match(Pattern{0, 0, 100, 0, 100, 50, 50, 50}, Steps{{9, 0}, {0, 9}, {-9, 0}}, 5));
  EXPECT_FALSE(is_regular_match(kRightDown, Steps{{9, 0}, {0, 9}}, 5));
}

}  // namespace
}  // namespace tw::recognition
