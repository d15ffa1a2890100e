#include "core/action/vars/legacy_names.h"

#include <array>

namespace tw::vars {

namespace {

struct LegacyName {
  std::string_view old_name;
  std::string_view new_name;
};

// Applied in this order: WG_MOUSE_Y_FLIP must come before WG_MOUSE_Y.
constexpr std::array<LegacyName, 11> kLegacyNames = {{
    {"WG_TARGET_PID", "TW_PID"},
    {"WG_TARGET_EXE", "TW_EXE"},
    {"WG_TARGET_WID", "TW_WID"},
    {"WG_MOUSE_X", "TW_MOUSE_X"},
    {"WG_MOUSE_Y_FLIP", "TW_MOUSE_Y_FLIP"},
    {"WG_MOUSE_Y", "TW_MOUSE_Y"},
    {"WG_TARGET_APP_NAME", "TW_APP_NAME"},
    {"WG_TARGET_WIN_NAME", "TW_WIN_NAME"},
    {"WG_TARGET_MODE", "TW_TARGET_MODE"},
    {"WG_SELECTED_TEXT", "TW_SELECTED_TEXT"},
    {"WG_CLIPBOARD_TEXT", "TW_CLIPBOARD_TEXT"},
}};
constexpr std::string_view kLegacyPrefix = "WG_";

// The delimited texts one row looks for and what replaces them.
struct RowPatterns {
  std::string braced;   // {OLD}
  std::string percent;  // %OLD%
  std::string current;  // %NEW%
};

// Appends rather than prepends: g++ 12 at -O3 reports a false overlap in
// the prepending insert of `"{" + std::string(name)`.
std::string delimited(char open, std::string_view name, char close) {
  std::string out;
  out.reserve(name.size() + 2);
  out += open;
  out += name;
  out += close;
  return out;
}

const std::array<RowPatterns, kLegacyNames.size()>& row_patterns() {
  static const auto patterns = [] {
    std::array<RowPatterns, kLegacyNames.size()> out;
    for (std::size_t i = 0; i < kLegacyNames.size(); ++i) {
      const LegacyName& row = kLegacyNames[i];
      out[i] = {delimited('{', row.old_name, '}'), delimited('%', row.old_name, '%'),
                delimited('%', row.new_name, '%')};
    }
    return out;
  }();
  return patterns;
}

// Replaces non-overlapping occurrences from left to right.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  while (at != std::string::npos) {
    out.append(text, done, at - done);
    out.append(to);
    done = at + from.size();
    at = text.find(from, done);
  }
  out.append(text, done, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::string migrate_legacy_variables(std::string_view text) {
  std::string out(text);
  if (text.find(kLegacyPrefix) == std::string_view::npos) return out;
  for (const RowPatterns& row : row_patterns()) {
    replace_all(out, row.braced, row.current);
    replace_all(out, row.percent, row.current);
  }
  return out;
}

}  // namespace tw::vars
