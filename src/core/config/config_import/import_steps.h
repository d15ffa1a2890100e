// Steps of merging a configuration exported elsewhere into the current one:
// how patterns and application matches of two installations compare, the
// report on each incoming binding, the current groups an incoming group
// overlaps, and the patterns whose bindings the merge replaces.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config/config/config.h"

namespace tw::config_import {

// One incoming binding; the field names are those the settings program reads.
struct BindingReport {
  std::string id;
  std::vector<std::string> review;       // action kinds that need review
  std::vector<std::uint64_t> conflicts;  // positions in the target scope
  std::uint64_t index = 0;               // position in its incoming scope, drafts counted
  bool new_gesture = false;              // names a gesture the current library lacks

  friend bool operator==(const BindingReport&, const BindingReport&) = default;
};

// A current group that shares members with an incoming group without target.
struct GroupMove {
  std::vector<std::string> apps;  // the shared members' exe texts, current order
  std::uint64_t from = 0;         // the group's position in the current scopes

  friend bool operator==(const GroupMove&, const GroupMove&) = default;
};

// Pattern equality with left and right modifier keys taken as the generic
// one (Shift, Ctrl, Alt, and the right Windows key as the left).
bool patterns_match(std::span<const config::Step> a, std::span<const config::Step> b);

// Same `regex` flag, class and title; the exe texts byte-equal under
// `regex`, else, ignoring ASCII case, whole when both are paths and by file
// name otherwise.
bool app_matches_equal(const config::AppMatch& a, const config::AppMatch& b);

// A report for each non-draft binding of `incoming`, conflicts against the
// current scope at `target` (none without one); appends to
// `default_selected` the ids of enabled, conflict-free bindings of an
// enabled scope.
std::vector<BindingReport> report_imported_bindings(const config::Scope& incoming,
                                                    std::optional<std::size_t> target,
                                                    const config::Config& current,
                                                    std::vector<std::string>& default_selected);

// The current groups sharing members with `incoming_members`, in order.
std::vector<GroupMove> group_moves(std::span<const config::Scope> current_scopes,
                                   std::span<const config::AppMatch> incoming_members);

// The exe of each member of `members` equal to one of `matches`, once each.
std::vector<std::string> shared_member_exes(std::span<const config::AppMatch> members,
                                            std::span<const config::AppMatch> matches);

// The reports whose id is one of `selected`, byte for byte, in order.
std::vector<std::reference_wrapper<const BindingReport>> reports_by_id(
    std::span<const BindingReport> reports, std::span<const std::string> selected);

// The incoming patterns of the given reports that have conflicts.
std::vector<std::reference_wrapper<const std::vector<config::Step>>> conflicting_patterns(
    std::span<const std::reference_wrapper<const BindingReport>> reports,
    const config::Scope& incoming);

}  // namespace tw::config_import
