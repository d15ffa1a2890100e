/*
 * Turns the configured bindings into a table of actions with displayable hints, and looks up the
 * hint for one action. build_gesture_hints cuts the label and arrows of a binding into fixed
 * arrays and appends the result; unique_hint then searches the table, and the two text functions
 * turn the arrays back into UTF-8. Appending the same bindings to a filled table duplicates their
 * actions, after which unique_hint finds no hint for them, so a rebuild must start from an empty
 * table.
 */
#include "labs/pet/hints.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>

#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"
#include "core/config/i18n/translate.h"
#include "core/gesture/recognition/geometry.h"
#include "core/gesture/recognition/trace_pattern.h"

namespace tw::labs {

namespace {

constexpr std::size_t kStepsPerTrace = 16;

std::int32_t saturating_sub(std::int32_t a, std::int32_t b) {
  // Widened to 64 bits because the difference of two 32-bit values can overflow: 2147483647 - (-1)
  // is clamped back to 2147483647.
  const std::int64_t d = std::int64_t{a} - b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      d, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Fills `slots` with the code points of `text`, skipping white space when
// asked; ill-formed bytes count as U+FFFD.
template <std::size_t N>
void fill_slots(std::array<char32_t, N>& slots, std::string_view text, bool skip_white_space) {
  // Slots past the end of the text are not written, so the array must come in zeroed for
  // slots_text to find the end of a short text.
  std::size_t filled = 0;
  for (std::size_t at = 0; at < text.size() && filled < N;) {
    const text::Utf8Char c = text::decode_utf8(text, at);
    at += c.length;
    const char32_t cp = c.status == text::Utf8Status::kWellFormed ? c.code_point : U'\uFFFD';
    if (skip_white_space && text::is_white_space(cp)) continue;
    slots[filled++] = cp;
  }
}

template <std::size_t N>
std::string slots_text(const std::array<char32_t, N>& slots) {
  std::string out;
  for (char32_t cp : slots) {
    if (cp == 0) break;
    text::append_utf8(out, cp);
  }
  return out;
}

std::string binding_label(const config::Binding& binding) {
  if (binding.hide_label) return {};
  if (binding.name_key) {
    if (const auto text = i18n::lookup_text(*binding.name_key)) return std::string(*text);
  }
  return binding.name;
}

std::vector<recognition::GridStep> trace_differences(std::span<const config::Step> pattern) {
  std::vector<recognition::GridStep> steps;
  for (const config::Step& step : pattern) {
    const auto* trace = std::get_if<config::TraceStep>(&step);
    if (trace == nullptr) continue;
    const std::vector<std::int32_t>& p = trace->points;
    const std::size_t points = p.size() / 2;
    // Points are flat x, y pairs, so 3 points (6 numbers) give 2 differences and a single point
    // gives none. No difference joins one trace to the next.
    for (std::size_t i = 1; i < points && i <= kStepsPerTrace; ++i) {
      steps.push_back(
          {saturating_sub(p[2 * i], p[2 * i - 2]), saturating_sub(p[2 * i + 1], p[2 * i - 1])});
    }
  }
  return steps;
}

}  // namespace

void build_gesture_hints(HintTable& table, const config::Config& config) {
  for (const config::Scope& scope : config.scopes) {
    for (const config::Binding& binding : scope.bindings) {
      if (binding.disabled || binding.draft) continue;
      HintEntry entry{.action = binding.action, .hint = std::nullopt};
      const std::vector<recognition::GridStep> steps = trace_differences(binding.pattern);
      if (!steps.empty()) {
        GestureHint hint;
        fill_slots(hint.name, binding_label(binding), false);
        fill_slots(hint.glyph, recognition::arrow_text(steps), true);
        entry.hint = hint;
      }
      // Added even without a hint, so that unique_hint can see that two bindings share the action.
      table.push_back(std::move(entry));
    }
  }
}

std::optional<GestureHint> unique_hint(const HintTable& table, const config::Action& action) {
  const auto first = std::ranges::find(table, action, &HintEntry::action);
  if (first == table.end() || !first->hint) return std::nullopt;
  if (std::ranges::find(std::next(first), table.end(), action, &HintEntry::action) != table.end()) {
    return std::nullopt;
  }
  return first->hint;
}

std::string hint_name_text(const GestureHint& hint) {
  return slots_text(hint.name);
}

std::string hint_glyph_text(const GestureHint& hint) {
  return slots_text(hint.glyph);
}

HintTable& engine_hint_table() {
  // A call from another thread gets a separate, initially empty table.
  thread_local HintTable table;
  return table;
}

}  // namespace tw::labs
