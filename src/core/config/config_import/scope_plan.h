// The first step of merging an exported configuration: for each incoming
// scope, the current scope it merges into, the current groups it would take
// programs from, the selection id that switches it off, and the plan of its
// bindings, which the caller's planner makes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config/config/config.h"
#include "core/config/config_import/import_steps.h"

namespace tw::config_import {

struct ScopePlanEntry {
  std::uint64_t index = 0;                // position among the incoming scopes
  std::optional<std::uint64_t> target;    // position of the current scope it merges into
  std::vector<GroupMove> moves;           // only for a group without a target
  std::optional<std::string> disable_id;  // "disable:" and `index`, for a disabled scope
  std::vector<BindingReport> bindings;

  friend bool operator==(const ScopePlanEntry&, const ScopePlanEntry&) = default;
};

// The plan of one incoming scope's bindings against the current scope at
// `target` (none without one). It may add to `shared`, the patterns kept
// across all incoming scopes.
using BindingPlanner = std::function<std::vector<BindingReport>(
    const config::Scope& incoming, std::optional<std::size_t> target, const config::Config& current,
    std::vector<std::vector<config::Step>>& shared)>;

// One entry per incoming scope, in order. A scope's target is the first
// current scope of its kind that is global, names the same special area,
// holds the same members (each side's members equal to one of the other's)
// or has an equal application match; an app scope without a match has none.
std::vector<ScopePlanEntry> plan_scope_entries(std::span<const config::Scope> incoming,
                                               const config::Config& current,
                                               std::vector<std::vector<config::Step>>& shared,
                                               const BindingPlanner& plan_bindings);

}  // namespace tw::config_import
