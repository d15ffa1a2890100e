/*
 * Compares patterns, applications and groups of an incoming configuration with the current one and
 * reports what a merge would touch. `report_imported_bindings` makes a report for each incoming
 * binding that isn't a draft; `reports_by_id` narrows these to a selection, and
 * `conflicting_patterns` turns that selection into patterns. The last two return references, so
 * the reports and the incoming scope must outlive the results.
 */
#include "core/config/config_import/import_steps.h"

#include <algorithm>

#include "core/base/text/ascii.h"
#include "core/config/config/action_walks.h"
#include "core/config/library/patterns.h"
#include "core/gesture/scopes/exe_match.h"

namespace tw::config_import {

namespace {

// Exports from other machines may name either side of a modifier.
constexpr std::pair<std::uint16_t, std::uint16_t> kKeyFolds[] = {
    {160, 16}, {161, 16}, {162, 17}, {163, 17}, {164, 18}, {165, 18}, {92, 91},
};

// Works on a copy, so the stored patterns keep their left and right key codes.
std::vector<config::Step> folded(std::span<const config::Step> pattern) {
  std::vector<config::Step> out(pattern.begin(), pattern.end());
  for (config::Step& step : out) {
    auto* press = std::get_if<config::PressStep>(&step);
    auto* key = press ? std::get_if<config::KeyboardKey>(&press->key) : nullptr;
    if (!key) continue;
    // The loop needs no break: no target code (16, 17, 18, 91) is itself a source, so 162 becomes
    // 17 and stays 17.
    for (auto [from, to] : kKeyFolds) {
      if (key->code == from) key->code = to;
    }
  }
  return out;
}

// A text counts as a path when taking its file name makes it shorter.
bool is_path(std::string_view exe) {
  return exe_file_name(exe).size() != exe.size();
}

}  // namespace

// Folding replaces codes and never adds or drops steps, so patterns of different length can be
// turned away before any copy is made.
bool patterns_match(std::span<const config::Step> a, std::span<const config::Step> b) {
  return a.size() == b.size() && library::patterns_equal(folded(a), folded(b));
}

// Not transitive: "x.exe" equals both "C:\a\x.exe" and "D:\b\x.exe", but those two paths differ
// from each other. Don't use it to sort or to build sets of unique applications.
bool app_matches_equal(const config::AppMatch& a, const config::AppMatch& b) {
  if (a.regex != b.regex || a.win_class != b.win_class || a.win_title != b.win_title) return false;
  // Case matters in a regular expression, where \d and \D are opposites, so these texts are
  // compared exactly.
  if (a.regex) return a.exe == b.exe;
  if (is_path(a.exe) && is_path(b.exe)) return text::ascii_iequals(a.exe, b.exe);
  return text::ascii_iequals(exe_file_name(a.exe), exe_file_name(b.exe));
}

// `target`, when given, must be a valid position in `current.scopes`, as it is used without a
// check. `default_selected` is added to and not cleared, so one list can gather the ids of several
// scopes.
std::vector<BindingReport> report_imported_bindings(const config::Scope& incoming,
                                                    std::optional<std::size_t> target,
                                                    const config::Config& current,
                                                    std::vector<std::string>& default_selected) {
  std::vector<BindingReport> reports;
  for (std::size_t i = 0; i < incoming.bindings.size(); ++i) {
    const config::Binding& b = incoming.bindings[i];
    if (b.draft) continue;
    BindingReport report;
    report.id = b.id;
    // The position counts skipped drafts: with a draft first, the next binding gets index 1.
    // `conflicting_patterns` relies on this to find the binding again.
    report.index = i;
    if (target) {
      const auto& existing = current.scopes[*target].bindings;
      for (std::size_t k = 0; k < existing.size(); ++k) {
        // A disabled current binding is no conflict. A disabled incoming one still gets its
        // conflicts listed, though it isn't selected by default.
        if (!existing[k].disabled && patterns_match(existing[k].pattern, b.pattern))
          report.conflicts.push_back(k);
      }
    }
    config::collect_review_kinds(b.action, report.review);
    // Compares patterns as they are, without folding modifier sides as the conflict test does. A
    // binding that names no gesture is never marked.
    report.new_gesture = b.gesture && std::ranges::none_of(current.gestures, [&](const auto& g) {
                           return library::patterns_equal(g.pattern, b.pattern);
                         });
    if (report.conflicts.empty() && !b.disabled && !incoming.disabled)
      default_selected.push_back(b.id);
    reports.push_back(std::move(report));
  }
  return reports;
}

std::vector<GroupMove> group_moves(std::span<const config::Scope> current_scopes,
                                   std::span<const config::AppMatch> incoming_members) {
  std::vector<GroupMove> moves;
  for (std::size_t i = 0; i < current_scopes.size(); ++i) {
    const config::Scope& scope = current_scopes[i];
    if (scope.kind != config::ScopeKind::kGroup) continue;
    auto apps = shared_member_exes(scope.members, incoming_members);
    // `i` counts scopes of every kind, not groups alone, so it can index the current scopes
    // directly.
    if (!apps.empty()) moves.push_back({std::move(apps), i});
  }
  return moves;
}

// Returns the spelling found in `members`. A member that equals several entries of `matches` is
// still added once, because the search stops at the first hit.
std::vector<std::string> shared_member_exes(std::span<const config::AppMatch> members,
                                            std::span<const config::AppMatch> matches) {
  std::vector<std::string> exes;
  for (const config::AppMatch& member : members) {
    if (std::ranges::any_of(
            matches, [&](const config::AppMatch& m) { return app_matches_equal(member, m); }))
      exes.push_back(member.exe);
  }
  return exes;
}

// Keeps the order of `reports`, not of `selected`; an id without a report is ignored.
std::vector<std::reference_wrapper<const BindingReport>> reports_by_id(
    std::span<const BindingReport> reports, std::span<const std::string> selected) {
  std::vector<std::reference_wrapper<const BindingReport>> kept;
  for (const BindingReport& r : reports) {
    if (std::ranges::find(selected, r.id) != selected.end()) kept.emplace_back(r);
  }
  return kept;
}

// `incoming` must be the scope the reports were made from, since an index from another scope could
// be in range and name the wrong binding.
std::vector<std::reference_wrapper<const std::vector<config::Step>>> conflicting_patterns(
    std::span<const std::reference_wrapper<const BindingReport>> reports,
    const config::Scope& incoming) {
  std::vector<std::reference_wrapper<const std::vector<config::Step>>> patterns;
  for (const BindingReport& r : reports) {
    // An index from another scope must not read past this one's bindings.
    if (!r.conflicts.empty() && r.index < incoming.bindings.size())
      patterns.emplace_back(incoming.bindings[r.index].pattern);
  }
  return patterns;
}

}  // namespace tw::config_import
