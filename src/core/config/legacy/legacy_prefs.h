// The record of a legacy prefs.json, the preferences read beside a legacy
// gestures file for an import. How they become settings is in
// legacy_import.h; this format is never written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json/error.h"

namespace tw::legacy {

// Each member is present only when the file gives it a value other than
// null. Declaration order is the order of the array form.
struct LegacyPrefs {
  std::optional<std::uint32_t> start_drag_timeout;  // ms
  std::optional<bool> show_start_drag_timeout_indicator;
  std::optional<bool> show_path;
  std::optional<bool> show_gesture_name;
  std::optional<bool> show_status_icon;
  std::optional<std::string> path_color_normal;   // colour text
  std::optional<std::string> label_color_normal;  // colour text
  std::optional<double> path_line_width;
  std::optional<double> gesture_name_pos;
  std::optional<std::string> skip_version;  // read, never carried over
  std::optional<bool> fade_out_executed;
  std::optional<std::string> pause_resume_hotkey;  // key-sequence text
  std::optional<std::uint32_t> stroke_min_move;    // pixels
  std::optional<double> label_border_width;
  std::optional<double> path_border_width;

  friend bool operator==(const LegacyPrefs&, const LegacyPrefs&) = default;
};

// Reads a whole preferences file (leading U+FEFF already removed): an object
// with the PascalCase keys matched exactly (others skipped however deep, a
// repeat failing even after null), or an array of up to fifteen values in
// declaration order. The first error fails the read with its message and
// position ("invalid type: floating point `3.0`, expected u32",
// "duplicate field `ShowPath`", "EOF while parsing a value").
[[nodiscard]] json::Parsed<LegacyPrefs> parse_legacy_prefs(std::string_view text);

}  // namespace tw::legacy
