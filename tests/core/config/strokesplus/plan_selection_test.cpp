/*
 * Builds small import plans by hand and checks which entries end up selected. One test covers an
 * explicit list of ids, the other the default choice, where the library references gathered from
 * the default bindings are passed on to decide which library items come along.
 */
#include "core/config/strokesplus/plan_selection.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::strokesplus {
namespace {

using ::testing::ElementsAre;

// The binding is filled in for every item made here; a test that needs an item without one resets
// it afterwards.
BindingItem item(std::string id, Status status, std::uint64_t match_count, bool active,
                 std::optional<std::string> library = std::nullopt) {
  BindingItem b;
  b.id = std::move(id);
  b.status = status;
  b.match_count = match_count;
  b.sp_active = active;
  b.library = std::move(library);
  b.binding = config::Binding{};
  return b;
}

// Works on lists of reference wrappers, hence `get()`, and keeps their order so that the matchers
// check order too.
std::vector<std::string> ids(const auto& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.get().id);
  return out;
}

TEST(PlanSelection, OnlySupportedItemsWithABindingAreSelectable) {
  auto no_binding = item("b4", Status::kReady, 1, true);
  no_binding.binding.reset();
  const std::vector<BindingItem> items{item("b1", Status::kReview, 0, false),
                                       item("b2", Status::kUnsupported, 1, true),
                                       item("b3", Status::kReady, 1, true), no_binding};
  // The ids are given in reverse, yet the result follows the order of the items. `B3` adds
  // nothing, as ids are case-sensitive, and b1 passes although it is inactive and has no matches.
  const std::vector<std::string> selected{"b4", "b3", "b2", "b1", "B3"};
  EXPECT_THAT(ids(selected_binding_items(items, selected)), ElementsAre("b1", "b3"));
}

// Of the enabled scope's bindings, b2 fails on its zero match count, b3 on its review status and
// b4 for being inactive, which leaves b1, b5 and b6.
TEST(PlanSelection, DefaultChoiceNeedsActiveReadyAndUsedInAnEnabledScope) {
  ScopeItem enabled;
  enabled.bindings = {
      item("b1", Status::kReady, 3, true, "sp-g2"),  item("b2", Status::kReady, 0, true, "sp-g1"),
      item("b3", Status::kReview, 3, true, "sp-g1"), item("b4", Status::kReady, 3, false, "sp-g1"),
      item("b5", Status::kReady, 1, true),           item("b6", Status::kReady, 9, true, "sp-g2")};
  ScopeItem disabled = enabled;
  disabled.disabled = true;
  // The suffix makes the disabled scope's ids distinct, so a binding wrongly taken from it would
  // show in the result.
  for (auto& b : disabled.bindings) b.id += "x";
  const std::vector<ScopeItem> scopes{disabled, enabled};

  // References are not merged: b1 and b6 both name sp-g2 and give two entries, while b5 has no
  // library and gives none.
  const auto refs = library_refs_of_default_bindings(scopes);
  std::vector<std::string> ref_texts(refs.begin(), refs.end());
  EXPECT_THAT(ref_texts, ElementsAre("sp-g2", "sp-g2"));

  auto app = [](std::string id, Status status, bool active) {
    DisabledApp a;
    a.id = std::move(id);
    a.status = status;
    a.sp_active = active;
    return a;
  };
  const std::vector<DisabledApp> apps{app("sp-i1", Status::kReady, true),
                                      app("sp-i2", Status::kReady, false),
                                      app("sp-i3", Status::kReview, true)};
  std::vector<LibraryItem> library(3);
  library[0].id = "sp-g1";
  library[1].id = "sp-g2";
  library[2].id = "sp-g3";
  // The result lists bindings, then apps, then library items. sp-g2 appears once despite its two
  // references; sp-g1 is named just by rejected bindings and sp-g3 by none.
  EXPECT_THAT(default_selected_ids(scopes, apps, library, refs),
              ElementsAre("b1", "b5", "b6", "sp-i1", "sp-g2"));
}

}  // namespace
}  // namespace tw::strokesplus
