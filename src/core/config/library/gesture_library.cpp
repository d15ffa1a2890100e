#include "core/config/library/gesture_library.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_set>

#include <fmt/format.h>

#include "core/config/library/patterns.h"
#include "core/gesture/recognition/operations.h"

namespace tw::library {

namespace {

bool shape_step_ok(const config::ShapeStep& shape) {
  return std::ranges::any_of(shape.templates, [](const std::vector<std::int32_t>& t) {
    return recognition::shape_compare(t, t) > 0;  // 0 for an invalid template
  });
}

// The number of an id "g" + u32 decimal ("+" accepted), if it has that form.
std::optional<std::uint32_t> gesture_number(std::string_view id) {
  if (id.size() < 2 || id[0] != 'g') return std::nullopt;
  std::string_view digits = id.substr(1);
  if (digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool eligible(const config::Binding& b) {
  return !b.gesture && !b.draft && !b.pattern.empty() && library_pattern_ok(b.pattern);
}

const config::Gesture* find_equal_pattern(const std::vector<config::Gesture>& library,
                                          std::span<const config::Step> pattern) {
  for (const config::Gesture& g : library) {
    if (patterns_equal(g.pattern, pattern)) return &g;
  }
  return nullptr;
}

}  // namespace

bool library_pattern_ok(std::span<const config::Step> pattern) {
  return std::ranges::all_of(pattern, [](const config::Step& step) {
    if (const auto* trace = std::get_if<config::TraceStep>(&step)) return trace->points.size() >= 4;
    if (const auto* shape = std::get_if<config::ShapeStep>(&step)) return shape_step_ok(*shape);
    return true;
  });
}

std::string next_gesture_id(std::span<const config::Gesture> library) {
  std::optional<std::uint64_t> largest;
  for (const config::Gesture& g : library) {
    if (auto n = gesture_number(g.id)) largest = std::max<std::uint64_t>(largest.value_or(0), *n);
  }
  return fmt::format("g{}", largest ? *largest + 1 : 1);
}

void prune_library(config::Config& config) {
  std::unordered_set<std::string> kept;
  std::erase_if(config.gestures, [&](const config::Gesture& g) {
    if (g.id.empty() || g.pattern.empty() || !library_pattern_ok(g.pattern)) return true;
    return !kept.insert(g.id).second;
  });
}

std::size_t drop_stale_gesture_refs(config::Config& config) {
  prune_library(config);
  std::size_t cleared = 0;
  for (config::Scope& scope : config.scopes) {
    for (config::Binding& b : scope.bindings) {
      if (!b.gesture) continue;
      auto it = std::ranges::find(config.gestures, *b.gesture, &config::Gesture::id);
      if (it != config.gestures.end() && patterns_equal(it->pattern, b.pattern)) continue;
      b.gesture.reset();
      ++cleared;
    }
  }
  return cleared;
}

std::size_t promote_to_library(config::Config& config, bool all_scopes) {
  std::size_t added = 0;
  auto add_from = [&](const config::Scope& scope) {
    for (const config::Binding& b : scope.bindings) {
      if (!eligible(b) || find_equal_pattern(config.gestures, b.pattern)) continue;
      config.gestures.push_back({next_gesture_id(config.gestures), "", b.pattern});
      ++added;
    }
  };
  for (const config::Scope& scope : config.scopes) {
    if (scope.kind == config::ScopeKind::kGlobal) add_from(scope);
  }
  if (all_scopes) {
    for (const config::Scope& scope : config.scopes) {
      if (scope.kind != config::ScopeKind::kGlobal) add_from(scope);
    }
  }
  for (config::Scope& scope : config.scopes) {
    for (config::Binding& b : scope.bindings) {
      if (!eligible(b)) continue;
      if (const config::Gesture* g = find_equal_pattern(config.gestures, b.pattern))
        b.gesture = g->id;
    }
  }
  return added;
}

std::optional<LibraryIssue> check_library(const config::Config& config) {
  std::unordered_set<std::string_view> seen;
  for (const config::Gesture& g : config.gestures) {
    if (g.pattern.empty() || !library_pattern_ok(g.pattern))
      return LibraryIssue{LibraryIssueKind::kInvalidPattern, g.id};
    if (!seen.insert(g.id).second) return LibraryIssue{LibraryIssueKind::kDuplicateId, g.id};
  }
  for (const config::Scope& scope : config.scopes) {
    for (const config::Binding& b : scope.bindings) {
      if (!b.gesture) continue;
      const bool sound = std::ranges::any_of(config.gestures, [&](const config::Gesture& g) {
        return g.id == *b.gesture && patterns_equal(g.pattern, b.pattern);
      });
      if (!sound) return LibraryIssue{LibraryIssueKind::kDanglingReference, *b.gesture};
    }
  }
  return std::nullopt;
}

}  // namespace tw::library
