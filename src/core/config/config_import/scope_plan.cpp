#include "core/config/config_import/scope_plan.h"

#include <algorithm>

namespace tw::config_import {

namespace {

// Every member of `a` equals some member of `b`.
bool covered(std::span<const config::AppMatch> a, std::span<const config::AppMatch> b) {
  return std::ranges::all_of(a, [&](const config::AppMatch& m) {
    return std::ranges::any_of(b,
                               [&](const config::AppMatch& n) { return app_matches_equal(m, n); });
  });
}

bool same_target(const config::Scope& current, const config::Scope& incoming) {
  if (current.kind != incoming.kind) return false;
  switch (incoming.kind) {
    case config::ScopeKind::kGlobal:
      return true;
    case config::ScopeKind::kSpecial:
      return current.special == incoming.special;
    case config::ScopeKind::kGroup:
      return current.members.size() == incoming.members.size() &&
             covered(current.members, incoming.members) &&
             covered(incoming.members, current.members);
    case config::ScopeKind::kApp:
      return current.app && incoming.app && app_matches_equal(*current.app, *incoming.app);
  }
  return false;
}

}  // namespace

std::vector<ScopePlanEntry> plan_scope_entries(std::span<const config::Scope> incoming,
                                               const config::Config& current,
                                               std::vector<std::vector<config::Step>>& shared,
                                               const BindingPlanner& plan_bindings) {
  std::vector<ScopePlanEntry> entries;
  entries.reserve(incoming.size());
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    const config::Scope& scope = incoming[i];
    ScopePlanEntry entry;
    entry.index = i;
    std::optional<std::size_t> target;
    const auto found = std::ranges::find_if(
        current.scopes, [&](const config::Scope& c) { return same_target(c, scope); });
    if (found != current.scopes.end())
      target = static_cast<std::size_t>(found - current.scopes.begin());
    entry.target = target;
    if (!target && scope.kind == config::ScopeKind::kGroup)
      entry.moves = group_moves(current.scopes, scope.members);
    entry.bindings = plan_bindings(scope, target, current, shared);
    if (scope.disabled) entry.disable_id = "disable:" + std::to_string(i);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tw::config_import
