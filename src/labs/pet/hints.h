// The pet's gesture hints (the labs reactions): for every active binding its
// action and a fixed-size hint (the binding's label and its arrows), so that
// an action about to run can be traced back to its binding and shown. The
// table lives on the engine thread; a hint travels to the labs thread by copy.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config/action.h"
#include "core/config/config/config.h"

namespace tw::labs {

// Code points, zero-padded: the label cut after 32, the arrows without white
// space cut after 16.
struct GestureHint {
  std::array<char32_t, 32> name{};
  std::array<char32_t, 16> glyph{};

  friend bool operator==(const GestureHint&, const GestureHint&) = default;
};

struct HintEntry {
  config::Action action;
  std::optional<GestureHint> hint;  // none for patterns without a trace
};

using HintTable = std::vector<HintEntry>;

// Appends one entry per binding that is neither disabled nor a draft, scopes
// and bindings in configuration order. The label is empty for hide_label,
// else the translation of name_key when known, else the name.
void build_gesture_hints(HintTable& table, const config::Config& config);

// The hint to show for `action`: that of the first entry with an equal
// action, when it has one and no later entry has an equal action.
std::optional<GestureHint> unique_hint(const HintTable& table, const config::Action& action);

// The slots up to the first 0 as UTF-8.
std::string hint_name_text(const GestureHint& hint);
std::string hint_glyph_text(const GestureHint& hint);

// The engine thread's table (one per thread; nothing else touches it).
HintTable& engine_hint_table();

}  // namespace tw::labs
