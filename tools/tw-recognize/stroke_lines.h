// Reading the tool's JSON Lines input: one stroke per line, an object with
// "points" ([x, y] pairs) and optional "id" and "label"; other members are
// ignored.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/base/json/value.h"
#include "core/gesture/recognition/geometry.h"

namespace tw::tools {

struct StrokeLine {
  std::size_t line = 0;              // 1-based line number in its file
  std::optional<json::Value> id;     // as given
  std::optional<std::string> label;  // when given as a string
  std::vector<recognition::Point> points;
};

// Parses one non-blank line; the error message is the reason to report.
[[nodiscard]] Result<StrokeLine> parse_stroke_line(std::string_view text, std::size_t line);

// Splits `text` into lines and parses each non-blank one. Lines that fail
// are reported to `errors` as "line N: <reason>" and skipped.
std::vector<StrokeLine> parse_stroke_lines(std::string_view text, std::vector<std::string>& errors);

}  // namespace tw::tools
