/*
 * Checks the step that narrows a scope's bindings to those worth comparing with a drawn stroke.
 * Both collectors need a pattern of the input's length whose other steps equal the input's and
 * whose stroke step is of the right kind. Neither judges the stroke or the template, so malformed
 * templates pass through. Trace candidates refer straight to their binding, while shape candidates
 * carry a position in the list.
 */
#include "core/gesture/matching/candidates.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/config_builders.h"

namespace tw {
namespace {

using config::MouseButton;
using testing::binding;
using testing::press;
using testing::press_key;
using testing::shape;
using testing::trace;

const std::vector<config::Step> kRightTrace = {press(MouseButton::kRight), trace({})};

std::vector<std::string> names(const std::vector<TraceBinding>& candidates) {
  std::vector<std::string> out;
  for (const TraceBinding& c : candidates) out.push_back(c.binding->name);
  return out;
}

// The rejected bindings differ from the input in one respect each: the button, being switched off,
// the length, or the kind of step standing where the stroke is.
TEST(Candidates, TraceCandidatesFitEveryOtherStep) {
  const std::vector<config::Binding> bindings = {
      binding("back", {press(MouseButton::kRight), trace({50, 0, 0, 0})}),
      binding("middle", {press(MouseButton::kMiddle), trace({50, 0, 0, 0})}),
      binding("off", {press(MouseButton::kRight), trace({0, 0, 50, 0})}, true),
      binding("longer", {press(MouseButton::kRight), trace({0, 0, 50, 0}), press_key(65)}),
      binding("no trace", {press(MouseButton::kRight), press_key(65)}),
      binding("shape", {press(MouseButton::kRight), shape({{1, 2}})}),
      binding("odd template", {press(MouseButton::kRight), trace({50, 0, 0})}),
  };
  const std::vector<TraceBinding> found = collect_trace_candidates(bindings, kRightTrace);
  // Malformed templates are candidates; comparing them fails later.
  EXPECT_EQ(names(found), (std::vector<std::string>{"back", "odd template"}));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].binding, &bindings[0]);
  // Equal data pointers prove that the candidate views the binding's own coordinates. The binding
  // list must therefore outlive the candidates and must not be changed while they are in use.
  EXPECT_EQ(found[0].points.data(),
            std::get<config::TraceStep>(bindings[0].pattern[1]).points.data());
}

// A candidate has room for one stroke only. When a second pair of stroke steps lines up, the
// binding is dropped entirely instead of being compared by its first stroke.
TEST(Candidates, SecondStrokePairExcludesTheBinding) {
  const std::vector<config::Step> two_strokes = {press(MouseButton::kRight), trace({}), trace({})};
  const std::vector<config::Binding> bindings = {
      binding("two traces",
              {press(MouseButton::kRight), trace({50, 0, 0, 0}), trace({0, 0, 50, 0})}),
      binding("two shapes", {press(MouseButton::kRight), shape({}), shape({})}),
  };
  EXPECT_TRUE(collect_trace_candidates(bindings, two_strokes).empty());
  EXPECT_TRUE(collect_shape_candidates(bindings, two_strokes).empty());
}

TEST(Candidates, ShapeCandidatesNameBindingPositions) {
  const std::vector<config::Binding> bindings = {
      binding("trace", {press(MouseButton::kRight), trace({50, 0, 0, 0})}),
      binding("circle", {press(MouseButton::kRight), shape({{1, 2}, {3, 4}})}),
      binding("off", {press(MouseButton::kRight), shape({{1, 2}})}, true),
      binding("middle", {press(MouseButton::kMiddle), shape({{1, 2}})}),
      binding("empty shape", {press(MouseButton::kRight), shape({})}),
  };
  const std::vector<recognition::ShapeCandidate> found =
      collect_shape_candidates(bindings, kRightTrace);
  ASSERT_EQ(found.size(), 2u);
  // Positions count the whole list, including entries that were skipped: the trace at 0 shifts the
  // circle to 1, and the empty shape stays at 4. A caller can use the position to index the
  // original bindings directly.
  EXPECT_EQ(found[0].position, 1u);
  EXPECT_EQ(found[0].templates.size(), 2u);
  EXPECT_EQ(found[1].position, 4u);
  EXPECT_TRUE(found[1].templates.empty());
}

// The key binding equals the input step for step, yet it is no candidate, because candidates exist
// only for a stroke. Such input is left to exact matching.
TEST(Candidates, InputWithoutStrokeHasNoCandidates) {
  const std::vector<config::Binding> bindings = {
      binding("back", {press(MouseButton::kRight), trace({50, 0, 0, 0})}),
      binding("key", {press(MouseButton::kRight), press_key(65)}),
  };
  const std::vector<config::Step> input = {press(MouseButton::kRight), press_key(65)};
  EXPECT_TRUE(collect_trace_candidates(bindings, input).empty());
  EXPECT_TRUE(collect_shape_candidates(bindings, input).empty());
  EXPECT_TRUE(collect_trace_candidates(bindings, {}).empty());
}

}  // namespace
}  // namespace tw
