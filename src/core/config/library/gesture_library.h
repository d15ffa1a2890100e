// Upkeep of the configuration's gesture library: which patterns may enter
// it, new ids, cleaning it with the stale links of bindings, and filling it
// from bindings. The pre-save check of the settings program belongs here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config/config/config.h"

namespace tw::library {

// True when every trace step holds at least 4 numbers and every shape step
// at least one valid 128-number template that scores above 0 against
// itself; other steps always pass (so does the empty pattern).
bool library_pattern_ok(std::span<const config::Step> pattern);

// "g" and one more than the largest id of the form "g" + 32-bit decimal
// ("+" allowed after the "g"), computed in 64 bits; "g1" when there is none.
std::string next_gesture_id(std::span<const config::Gesture> library);

// Drops, keeping the order, library gestures with an empty or already kept
// id, or with an empty or unacceptable pattern.
void prune_library(config::Config& config);

// prune_library, then clears every binding's `gesture` that names no library
// gesture with an equal pattern. Returns the number cleared.
std::size_t drop_stale_gesture_refs(config::Config& config);

// Adds a library gesture (next id, empty name) for each distinct pattern of
// eligible bindings — no `gesture`, not a draft, non-empty acceptable
// pattern — of the global scopes, or of all scopes (global first) when
// `all_scopes`; then links every eligible binding of any scope to the first
// library gesture with an equal pattern. Returns the number added.
std::size_t promote_to_library(config::Config& config, bool all_scopes);

enum class LibraryIssueKind : std::uint8_t { kInvalidPattern, kDuplicateId, kDanglingReference };

struct LibraryIssue {
  LibraryIssueKind kind;
  std::string id;

  friend bool operator==(const LibraryIssue&, const LibraryIssue&) = default;
};

// The first unsound spot before a save: a library gesture with an empty or
// unacceptable pattern or an id seen before (in library order), else a
// binding whose `gesture` names no library gesture with an equal pattern.
std::optional<LibraryIssue> check_library(const config::Config& config);

}  // namespace tw::library
