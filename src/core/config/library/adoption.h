// How a configuration's bindings without a library link could be gathered
// into library gestures: which bindings share one and how closely, which
// library gestures gain users, which shape templates could merge, and where
// two bindings of one scope collide. Reads the configuration only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config/config.h"

namespace tw::library {

// "global": only bindings of global scopes start new groups; "all": any.
enum class AdoptSource : std::uint8_t { kGlobal, kAll };

enum class Relation : std::uint8_t { kSeed, kLinked, kIdentical, kEquivalent, kSimilar };

// The loosest relation among a group's members.
enum class GroupKind : std::uint8_t { kIdentical, kEquivalent, kSimilar };

// The field names are those the settings interface reads.
struct AdoptMember {
  std::uint64_t scope = 0;    // position in the configuration's scopes
  std::uint64_t binding = 0;  // position in its scope
  Relation relation = Relation::kSeed;
  double score = 1.0;  // the set similarity of a similar member
  bool strong = true;
  std::optional<double> consistency;  // of its own templates, in similar groups
  friend bool operator==(const AdoptMember&, const AdoptMember&) = default;
};

struct MergedTemplates {
  std::vector<std::vector<std::int32_t>> templates;  // at most 5
  std::optional<double> consistency;
  friend bool operator==(const MergedTemplates&, const MergedTemplates&) = default;
};

struct AdoptGroup {
  std::optional<std::string> existing;  // the library gesture it stands for
  GroupKind kind = GroupKind::kIdentical;
  std::vector<config::Step> pattern;
  std::optional<double> consistency;
  double score = 1.0;
  bool checked = true;
  std::optional<std::uint64_t> choice;  // index into members
  std::vector<AdoptMember> members;
  std::optional<MergedTemplates> merged;
  friend bool operator==(const AdoptGroup&, const AdoptGroup&) = default;
};

// Two bindings of one scope kept apart.
struct AdoptNote {
  std::uint64_t scope = 0;
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  friend bool operator==(const AdoptNote&, const AdoptNote&) = default;
};

struct AdoptReport {
  AdoptSource source = AdoptSource::kGlobal;
  std::vector<AdoptGroup> groups;  // library groups with new members, then new groups
  std::vector<AdoptNote> notes;
  friend bool operator==(const AdoptReport&, const AdoptReport&) = default;
};

AdoptReport analyze_adoption(const config::Config& config, AdoptSource source);

}  // namespace tw::library
