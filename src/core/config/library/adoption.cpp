#include "core/config/library/adoption.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <variant>

#include "core/config/library/gesture_library.h"
#include "core/config/library/patterns.h"
#include "core/gesture/recognition/operations.h"
#include "core/gesture/recognition/shape_sets.h"

namespace tw::library {

namespace {

using Templates = std::vector<std::vector<std::int32_t>>;

constexpr double kStrongMargin = 0.04;
constexpr double kChoiceMargin = 0.03;
constexpr std::size_t kMergedTemplates = 5;

AdoptMember member(std::size_t scope, std::size_t binding, Relation relation, double score = 1.0,
                   bool strong = true) {
  AdoptMember m;
  m.scope = scope;
  m.binding = binding;
  m.relation = relation;
  m.score = score;
  m.strong = strong;
  return m;
}

struct Related {
  Relation relation;
  double score;
  bool strong;
};

// The x and y signs of each segment between consecutive points.
std::vector<std::pair<int, int>> segment_signs(std::span<const std::int32_t> ints) {
  auto sign = [](std::int64_t d) { return static_cast<int>(d > 0) - static_cast<int>(d < 0); };
  std::vector<std::pair<int, int>> signs;
  for (std::size_t i = 2; i + 1 < ints.size(); i += 2) {
    signs.emplace_back(sign(std::int64_t{ints[i]} - ints[i - 2]),
                       sign(std::int64_t{ints[i + 1]} - ints[i - 1]));
  }
  return signs;
}

// Equal but for one trace pair running the same directions, or one shape
// pair whose template sets are alike.
std::optional<Related> relation_of(std::span<const config::Step> group,
                                   std::span<const config::Step> binding) {
  if (group.size() != binding.size()) return std::nullopt;
  std::optional<std::size_t> open;
  for (std::size_t i = 0; i < group.size(); ++i) {
    const bool traces = std::holds_alternative<config::TraceStep>(group[i]) &&
                        std::holds_alternative<config::TraceStep>(binding[i]);
    const bool shapes = std::holds_alternative<config::ShapeStep>(group[i]) &&
                        std::holds_alternative<config::ShapeStep>(binding[i]);
    if (traces || shapes) {
      if (open) return std::nullopt;
      open = i;
    } else if (group[i] != binding[i]) {
      return std::nullopt;
    }
  }
  if (!open) return std::nullopt;
  if (const auto* a = std::get_if<config::TraceStep>(&group[*open])) {
    const auto& b = std::get<config::TraceStep>(binding[*open]);
    if (segment_signs(a->points) != segment_signs(b.points)) return std::nullopt;
    return Related{Relation::kEquivalent, 1.0, true};
  }
  const Templates& a = std::get<config::ShapeStep>(group[*open]).templates;
  const Templates& b = std::get<config::ShapeStep>(binding[*open]).templates;
  const double s = recognition::sample_set_similarity(a, b);
  const double limit = recognition::shape_threshold(a, b);
  if (s < limit) return std::nullopt;
  return Related{Relation::kSimilar, s, s >= limit + kStrongMargin};
}

const Templates* first_shape(std::span<const config::Step> pattern) {
  for (const config::Step& step : pattern) {
    if (const auto* shape = std::get_if<config::ShapeStep>(&step)) return &shape->templates;
  }
  return nullptr;
}

std::optional<double> consistency_of(std::span<const config::Step> pattern) {
  const Templates* t = first_shape(pattern);
  return t ? recognition::samples_consistency(*t) : std::nullopt;
}

class Analysis {
 public:
  Analysis(const config::Config& config, AdoptSource source) : config_(config) {
    report_.source = source;
  }

  AdoptReport run() {
    for (const config::Gesture& g : config_.gestures) {
      AdoptGroup group;
      group.existing = g.id;
      group.pattern = g.pattern;
      for (std::size_t s = 0; s < config_.scopes.size(); ++s) {
        const auto& bindings = config_.scopes[s].bindings;
        for (std::size_t b = 0; b < bindings.size(); ++b) {
          if (bindings[b].gesture == g.id) group.members.push_back(member(s, b, Relation::kLinked));
        }
      }
      report_.groups.push_back(std::move(group));
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t s = 0; s < config_.scopes.size(); ++s) {
        const bool global = config_.scopes[s].kind == config::ScopeKind::kGlobal;
        if (global != (pass == 0)) continue;
        for (std::size_t b = 0; b < config_.scopes[s].bindings.size(); ++b) place(s, b, global);
      }
    }
    std::erase_if(report_.groups, [](const AdoptGroup& g) {
      return g.existing && std::ranges::all_of(g.members, [](const AdoptMember& m) {
               return m.relation == Relation::kLinked;
             });
    });
    for (AdoptGroup& group : report_.groups) summarise(group);
    return std::move(report_);
  }

 private:
  const std::vector<config::Step>& pattern_of(const AdoptMember& m) const {
    return config_.scopes[m.scope].bindings[m.binding].pattern;
  }

  void place(std::size_t s, std::size_t b, bool global_scope) {
    const config::Binding& binding = config_.scopes[s].bindings[b];
    if (binding.gesture || binding.draft || binding.pattern.empty() ||
        !library_pattern_ok(binding.pattern))
      return;
    for (AdoptGroup& group : report_.groups) {
      if (patterns_equal(group.pattern, binding.pattern)) {
        group.members.push_back(member(s, b, Relation::kIdentical));
        return;
      }
    }
    AdoptGroup* best = nullptr;
    Related best_relation{};
    std::optional<std::size_t> collision;
    for (AdoptGroup& group : report_.groups) {
      const auto related = relation_of(group.pattern, binding.pattern);
      if (!related) continue;
      const auto clash = std::ranges::find_if(group.members, [&](const AdoptMember& m) {
        return m.scope == s && !patterns_equal(pattern_of(m), binding.pattern);
      });
      if (clash != group.members.end()) {
        if (!collision) collision = clash->binding;
        continue;
      }
      if (!best || related->score > best_relation.score) {
        best = &group;
        best_relation = *related;
      }
    }
    if (best) {
      best->members.push_back(
          member(s, b, best_relation.relation, best_relation.score, best_relation.strong));
      return;
    }
    if (collision) report_.notes.push_back({s, *collision, b});
    if (report_.source == AdoptSource::kGlobal && !global_scope) return;
    AdoptGroup group;
    group.pattern = binding.pattern;
    group.members.push_back(member(s, b, Relation::kSeed));
    report_.groups.push_back(std::move(group));
  }

  void summarise(AdoptGroup& group) const {
    auto has = [&](Relation r) {
      return std::ranges::any_of(group.members,
                                 [&](const AdoptMember& m) { return m.relation == r; });
    };
    if (!has(Relation::kSimilar)) {
      group.kind = has(Relation::kEquivalent) ? GroupKind::kEquivalent : GroupKind::kIdentical;
      return;
    }
    group.kind = GroupKind::kSimilar;
    group.score = 1.0;
    group.checked = true;
    for (const AdoptMember& m : group.members) {
      if (m.relation != Relation::kSimilar) continue;
      group.score = std::min(group.score, m.score);
      group.checked = group.checked && m.strong;
    }
    group.consistency = consistency_of(group.pattern);
    double threshold = group.consistency.value_or(0.0) + kChoiceMargin;
    for (std::size_t i = 0; i < group.members.size(); ++i) {
      AdoptMember& m = group.members[i];
      m.consistency = consistency_of(pattern_of(m));
      if (m.relation == Relation::kLinked || patterns_equal(pattern_of(m), group.pattern)) continue;
      if (m.consistency.value_or(0.0) > threshold) {
        group.choice = i;
        threshold = *m.consistency;
      }
    }
    group.merged = merged_templates(group);
  }

  MergedTemplates merged_templates(const AdoptGroup& group) const {
    Templates collected;
    auto collect = [&](std::span<const config::Step> pattern) {
      const Templates* t = first_shape(pattern);
      if (!t) return;
      for (const auto& tpl : *t) {
        if (recognition::shape_compare(tpl, tpl) > 0 &&
            std::ranges::find(collected, tpl) == collected.end())
          collected.push_back(tpl);
      }
    };
    collect(group.pattern);
    for (const AdoptMember& m : group.members) collect(pattern_of(m));
    if (collected.size() > kMergedTemplates) {
      std::vector<double> sums(collected.size(), 0.0);
      for (std::size_t i = 0; i < collected.size(); ++i) {
        for (std::size_t j = 0; j < collected.size(); ++j) {
          if (i != j) sums[i] += recognition::shape_compare(collected[i], collected[j]);
        }
      }
      std::vector<std::size_t> order(collected.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::ranges::stable_sort(order,
                               [&](std::size_t a, std::size_t b) { return sums[a] > sums[b]; });
      order.resize(kMergedTemplates);
      std::ranges::sort(order);
      Templates kept;
      for (std::size_t i : order) kept.push_back(std::move(collected[i]));
      collected = std::move(kept);
    }
    MergedTemplates merged;
    merged.consistency = recognition::samples_consistency(collected);
    merged.templates = std::move(collected);
    return merged;
  }

  const config::Config& config_;
  AdoptReport report_;
};

}  // namespace

AdoptReport analyze_adoption(const config::Config& config, AdoptSource source) {
  return Analysis(config, source).run();
}

}  // namespace tw::library
