// What the gesture list shows: the gestures of the active scopes grouped by
// where they come from, and the text and thumbnail of one gesture in a row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/config/config/action.h"
#include "core/config/config/step.h"
#include "core/gesture/scopes/active_scopes.h"

namespace tw::cheatsheet {

struct CheatsheetEntry {
  std::string name;  // the binding's translated or own name, maybe empty
  std::vector<config::Step> pattern;
  config::Action action;
};

// Where a group's entries come from: the program's (or desktop's) own scope,
// the global scope, or a named group scope.
struct OwnGroup {
  friend bool operator==(const OwnGroup&, const OwnGroup&) = default;
};
struct SharedGroup {
  friend bool operator==(const SharedGroup&, const SharedGroup&) = default;
};
struct NamedGroup {
  std::string name;
  friend bool operator==(const NamedGroup&, const NamedGroup&) = default;
};
using GroupLabel = std::variant<OwnGroup, SharedGroup, NamedGroup>;

// Never empty. Entries of all groups are counted through in order as flat
// row indices.
struct CheatsheetGroup {
  std::vector<CheatsheetEntry> entries;
  GroupLabel label;
};

// The groups of `scopes` (earlier first). Disabled and draft bindings and
// those opening the gesture list are left out; a pattern taken by an earlier
// scope hides the same pattern in later ones.
std::vector<CheatsheetGroup> build_cheatsheet_groups(const ActiveScopes& scopes);

// A scope's shown name: its name key's text when there is one, else its name.
std::string scope_display_name(const config::Scope& scope);

// The steps' labels joined by spaces (modifiers held with the starting
// button first), or nothing for a shape or an edge without a text. The
// describer of config::pattern_label.
std::optional<std::string> trigger_label(std::span<const config::Step> pattern);

// One arrow per move between consecutive lattice points of a trace (flat
// x, y pairs, y down); no arrow for a pair without movement.
std::string trace_arrows(std::span<const std::int32_t> points);

// The row text and search text of an entry.
std::string entry_display_name(const CheatsheetEntry& entry);

struct GlyphPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const GlyphPoint&, const GlyphPoint&) = default;
};

// A polyline fitted into the thumbnail square; a trace's back-and-forth
// turns are split into two parallel lines.
struct GlyphLine {
  std::vector<GlyphPoint> points;
  bool is_trace = true;  // false: a shape template
};

// The thumbnail of a pattern in a square of `size` with `margin` inside it:
// its first trace, else its first shape template, else its trigger label
// (trimmed; empty when there is none).
std::variant<GlyphLine, std::string> entry_glyph(std::span<const config::Step> pattern, float size,
                                                 float margin);

}  // namespace tw::cheatsheet
