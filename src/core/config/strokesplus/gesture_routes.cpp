/*
 * Each function here walks its input once, in order, and returns a new list. The two stroke
 * functions overlap: a stroke with a shape sample that is not shape-like can give both a trace
 * pattern and a template, while one without a sample can only give a trace.
 */
#include "core/config/strokesplus/gesture_routes.h"

#include <utility>

#include <fmt/format.h>

#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/trace_pattern.h"

namespace tw::strokesplus {

namespace {

// The other tool records strokes at screen scale; this cell gives its
// lattice the same steps as ours.
constexpr double kTraceCell = 30.0;

}  // namespace

std::vector<std::vector<std::int32_t>> trace_patterns_of_strokes(std::span<const Stroke> strokes) {
  std::vector<std::vector<std::int32_t>> patterns;
  for (const Stroke& stroke : strokes) {
    const auto sample = recognition::make_shape_sample(stroke);
    // A stroke without a sample falls through to the trace. A skipped one leaves no placeholder,
    // so later patterns no longer share their stroke's index.
    if (sample && recognition::is_shape_like(*sample)) continue;
    patterns.push_back(recognition::trace_pattern_from_points(stroke, kTraceCell));
  }
  return patterns;
}

std::vector<std::vector<std::int32_t>> shape_templates_of_strokes(std::span<const Stroke> strokes,
                                                                  std::uint64_t n) {
  std::vector<std::vector<std::int32_t>> templates;
  for (const Stroke& stroke : strokes) {
    // Counts templates, not strokes: with `n` = 2 and no sample for the first stroke, the second
    // and third are used. Zero gives an empty list.
    if (templates.size() >= n) break;
    if (const auto sample = recognition::make_shape_sample(stroke))
      templates.push_back(recognition::sample_to_template(*sample));
  }
  return templates;
}

std::vector<KeyedGesture> keyed_raw_gestures(std::span<const RawGesture> gestures,
                                             std::uint64_t start, const GestureConverter& convert) {
  std::vector<KeyedGesture> keyed;
  std::uint64_t counter = start;
  for (const RawGesture& g : gestures) {
    // Counted before the name test, so the number follows the position: from `start` = 0, the
    // names "a", "", "b" give sp-g1 and sp-g3. `convert` is not called for the unnamed one.
    ++counter;
    if (g.name.empty()) continue;
    keyed.push_back({g.name, fmt::format("sp-g{}", counter), convert(g)});
  }
  return keyed;
}

std::vector<config::MouseButton> held_button_codes(const RawAction& action,
                                                   config::MouseButton trigger) {
  using enum config::MouseButton;
  const std::pair<bool, config::MouseButton> flags[] = {
      {action.left, kLeft}, {action.middle, kMiddle}, {action.right, kRight},
      {action.x1, kX1},     {action.x2, kX2},
  };
  std::vector<config::MouseButton> held;
  for (auto [set, button] : flags) {
    if (set && button != trigger) held.push_back(button);
  }
  return held;
}

std::vector<std::string> window_match_lines(const RawApp& app) {
  const std::pair<const char*, const std::optional<RawMatch>*> fields[] = {
      {"FileName", &app.file_name},
      {"FilePath", &app.file_path},
      {"OwnerClassName", &app.owner_class_name},
      {"RootClassName", &app.root_class_name},
      {"ParentClassName", &app.parent_class_name},
      {"ControlClassName", &app.control_class_name},
      {"OwnerWindowText", &app.owner_window_text},
      {"RootWindowText", &app.root_window_text},
      {"ParentWindowText", &app.parent_window_text},
      {"ControlWindowText", &app.control_window_text},
  };
  std::vector<std::string> lines;
  for (auto [label, match] : fields) {
    // `match` points at an optional inside `app`, so it is dereferenced once to test presence and
    // again for the value. A match that is present but empty gives no line.
    if (!*match || (*match)->value.empty()) continue;
    lines.push_back(
        fmt::format("{} = {}{}", label, (*match)->value, (*match)->is_regex ? " (regex)" : ""));
  }
  return lines;
}

}  // namespace tw::strokesplus
