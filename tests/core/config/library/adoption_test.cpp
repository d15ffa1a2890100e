#include "core/config/library/adoption.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/shape_sets.h"

namespace tw::library {
namespace {

using config::Binding;
using config::Config;
using config::ScopeKind;
using config::Step;
using Template = std::vector<std::int32_t>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const Step kRight = config::PressStep{config::MouseKey{config::MouseButton::kRight}};

std::vector<Step> traced(std::vector<std::int32_t> points) {
  return {kRight, config::TraceStep{std::move(points)}};
}
std::vector<Step> shaped(std::vector<Template> templates) {
  return {kRight, config::ShapeStep{std::move(templates)}};
}

// An L whose second leg turns `degrees` away from the first.
Template bent(double degrees) {
  std::vector<recognition::Point> p;
  for (int i = 0; i <= 20; ++i) p.push_back({10.0 * i, 0});
  const double a = degrees * std::numbers::pi / 180;
  for (int i = 1; i <= 20; ++i) p.push_back({200 + 10.0 * i * std::cos(a), 10.0 * i * std::sin(a)});
  return recognition::sample_to_template(*recognition::make_shape_sample(p));
}

Binding binding(std::vector<Step> pattern, std::optional<std::string> gesture = std::nullopt) {
  Binding b;
  b.pattern = std::move(pattern);
  b.gesture = std::move(gesture);
  return b;
}

config::Scope scope(ScopeKind kind, std::vector<Binding> bindings) {
  config::Scope s;
  s.kind = kind;
  s.bindings = std::move(bindings);
  return s;
}

AdoptMember member(std::uint64_t scope, std::uint64_t binding, Relation relation) {
  AdoptMember m;
  m.scope = scope;
  m.binding = binding;
  m.relation = relation;
  return m;
}

Config config_of(std::vector<config::Scope> scopes) {
  Config c;
  c.scopes = std::move(scopes);
  return c;
}

TEST(Adoption, OnlyGlobalScopesSeedUnderGlobal) {
  const auto a = traced({0, 0, 50, 0});
  // The app scope comes first, yet the global binding is walked first.
  const Config both =
      config_of({scope(ScopeKind::kApp, {binding(a)}), scope(ScopeKind::kGlobal, {binding(a)})});
  const AdoptReport report = analyze_adoption(both, AdoptSource::kGlobal);
  ASSERT_EQ(report.groups.size(), 1u);
  const AdoptGroup& g = report.groups[0];
  EXPECT_EQ(g.existing, std::nullopt);
  EXPECT_EQ(g.kind, GroupKind::kIdentical);
  EXPECT_EQ(g.pattern, a);
  EXPECT_TRUE(g.checked);
  EXPECT_EQ(g.merged, std::nullopt);
  EXPECT_THAT(g.members,
              ElementsAre(member(1, 0, Relation::kSeed), member(0, 0, Relation::kIdentical)));

  auto draft = binding(a);
  draft.draft = true;
  const Config app_only =
      config_of({scope(ScopeKind::kGlobal, {draft, binding(traced({0, 0, 50}))}),
                 scope(ScopeKind::kApp, {binding(a)})});
  EXPECT_THAT(analyze_adoption(app_only, AdoptSource::kGlobal).groups, IsEmpty());
  const AdoptReport all = analyze_adoption(app_only, AdoptSource::kAll);
  EXPECT_EQ(all.source, AdoptSource::kAll);
  ASSERT_EQ(all.groups.size(), 1u);
  EXPECT_THAT(all.groups[0].members, ElementsAre(member(1, 0, Relation::kSeed)));
}

TEST(Adoption, TracesRelateWhenTheirSegmentsRunAlike) {
  const Config c = config_of({scope(ScopeKind::kGlobal, {binding(traced({0, 0, 50, 0}))}),
                              scope(ScopeKind::kApp, {binding(traced({0, 0, 100, 0})),
                                                      binding(traced({0, 0, 50, 0, 50, 50}))})});
  const AdoptReport report = analyze_adoption(c, AdoptSource::kAll);
  ASSERT_EQ(report.groups.size(), 2u);
  EXPECT_EQ(report.groups[0].kind, GroupKind::kEquivalent);
  EXPECT_THAT(report.groups[0].members,
              ElementsAre(member(0, 0, Relation::kSeed), member(1, 0, Relation::kEquivalent)));
  EXPECT_THAT(report.groups[1].members, ElementsAre(member(1, 1, Relation::kSeed)));
  EXPECT_THAT(report.notes, IsEmpty());
}

TEST(Adoption, ACollisionInOneScopeKeepsBindingsApartWithANote) {
  const Config c = config_of({scope(
      ScopeKind::kGlobal, {binding(traced({0, 0, 50, 0})), binding(traced({0, 0, 100, 0}))})});
  const AdoptReport report = analyze_adoption(c, AdoptSource::kGlobal);
  EXPECT_THAT(report.notes, ElementsAre(AdoptNote{0, 0, 1}));
  ASSERT_EQ(report.groups.size(), 2u);
  EXPECT_THAT(report.groups[1].members, ElementsAre(member(0, 1, Relation::kSeed)));
}

TEST(Adoption, LibraryGroupsNeedANewMember) {
  const auto a = traced({0, 0, 50, 0});
  const auto b = traced({0, 0, 0, 50});
  Config c = config_of({scope(ScopeKind::kGlobal, {binding(b, "g2"), binding(a, "g1")}),
                        scope(ScopeKind::kApp, {binding(b)})});
  c.gestures = {{"g1", "", a}, {"g2", "", b}, {"g3", "", traced({0, 50, 0, 0})}};
  const AdoptReport report = analyze_adoption(c, AdoptSource::kGlobal);
  ASSERT_EQ(report.groups.size(), 1u);  // g1 has only its linked user, g3 none
  EXPECT_EQ(report.groups[0].existing, "g2");
  EXPECT_THAT(report.groups[0].members,
              ElementsAre(member(0, 0, Relation::kLinked), member(1, 0, Relation::kIdentical)));
}

TEST(Adoption, SimilarShapesBelowTheStrongMarginLeaveTheGroupUnchecked) {
  const std::vector<Template> seed{bent(90)};
  const std::vector<Template> other{bent(123), bent(124)};
  const double s = recognition::sample_set_similarity(seed, other);
  ASSERT_GE(s, 0.801);  // the fixture's premise: alike, but by less than 0.841
  ASSERT_LT(s, 0.841);
  const Config c = config_of({scope(ScopeKind::kGlobal, {binding(shaped(seed))}),
                              scope(ScopeKind::kApp, {binding(shaped(other))})});
  const AdoptReport report = analyze_adoption(c, AdoptSource::kGlobal);
  ASSERT_EQ(report.groups.size(), 1u);
  const AdoptGroup& g = report.groups[0];
  EXPECT_EQ(g.kind, GroupKind::kSimilar);
  EXPECT_DOUBLE_EQ(g.score, s);
  EXPECT_FALSE(g.checked);
  ASSERT_EQ(g.members.size(), 2u);
  EXPECT_EQ(g.members[1].relation, Relation::kSimilar);
  EXPECT_FALSE(g.members[1].strong);
  EXPECT_EQ(g.consistency, std::nullopt);  // one template has no pairs
  EXPECT_EQ(g.members[0].consistency, std::nullopt);
  EXPECT_EQ(g.members[1].consistency, recognition::samples_consistency(other));
  EXPECT_EQ(g.choice, 1u);  // the only member with consistent templates of its own
  ASSERT_TRUE(g.merged);
  EXPECT_THAT(g.merged->templates, ElementsAre(bent(90), bent(123), bent(124)));
}

TEST(Adoption, MergingKeepsTheFiveMostCentralTemplates) {
  // Bends 90 to 96 lie on a line, so the two ends are the least central.
  const std::vector<Template> seed{bent(90), bent(91), bent(92), bent(93)};
  const std::vector<Template> member{bent(93), Template{1, 2, 3}, bent(94), bent(95), bent(96)};
  const Config c = config_of({scope(ScopeKind::kGlobal, {binding(shaped(seed))}),
                              scope(ScopeKind::kApp, {binding(shaped(member))})});
  const AdoptReport report = analyze_adoption(c, AdoptSource::kGlobal);
  ASSERT_EQ(report.groups.size(), 1u);
  const AdoptGroup& g = report.groups[0];
  ASSERT_EQ(g.kind, GroupKind::kSimilar);
  EXPECT_TRUE(g.checked);
  ASSERT_TRUE(g.merged);
  const std::vector<Template> expected{bent(91), bent(92), bent(93), bent(94), bent(95)};
  EXPECT_EQ(g.merged->templates, expected);
  EXPECT_EQ(g.merged->consistency, recognition::samples_consistency(expected));
}

}  // namespace
}  // namespace tw::library
