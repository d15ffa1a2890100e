#include "core/shell/cheatsheet/cheatsheet.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "core/base/text/unicode.h"
#include "core/config/config/action_walks.h"
#include "core/config/config/pattern_label.h"
#include "core/config/i18n/translate.h"

namespace tw::cheatsheet {

namespace {

std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

std::string shown_name(const std::optional<std::string>& name_key, const std::string& name) {
  if (name_key) {
    if (const auto text = i18n::lookup_text(*name_key)) return std::string(*text);
  }
  return name;
}

bool is_mouse_press(const config::Step& step) {
  const auto* press = std::get_if<config::PressStep>(&step);
  return press != nullptr && std::holds_alternative<config::MouseKey>(press->key);
}

bool is_modifier_press(const config::Step& step) {
  const auto* press = std::get_if<config::PressStep>(&step);
  if (press == nullptr) return false;
  const auto* key = std::get_if<config::KeyboardKey>(&press->key);
  if (key == nullptr) return false;
  const std::uint16_t c = key->code;
  return (c >= 16 && c <= 18) || c == 91 || c == 92 || (c >= 160 && c <= 165);
}

struct KeyName {
  std::uint16_t code;
  std::string_view key;
};

constexpr KeyName kKeyNames[] = {
    {16, "key.shift"},       {17, "key.ctrl"},         {18, "key.alt"},
    {32, "key.space"},       {91, "key.win"},          {92, "key.win_right"},
    {160, "key.shift_left"}, {161, "key.shift_right"}, {162, "key.ctrl_left"},
    {163, "key.ctrl_right"}, {164, "key.alt_left"},    {165, "key.alt_right"},
};

constexpr std::string_view kButtonKeys[] = {"button.left", "button.right", "button.middle",
                                            "button.x1", "button.x2"};

std::string keyboard_label(std::uint16_t code) {
  for (const KeyName& name : kKeyNames) {
    if (name.code == code) return text_of(name.key);
  }
  if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
    return std::string(1, static_cast<char>(code));
  }
  if (code >= 112 && code <= 135) return fmt::format("F{}", code - 111);
  if (code >= 96 && code <= 105) {
    const std::string n = std::to_string(code - 96);
    return i18n::translate("key.numpad", {{"n", n}});
  }
  const std::string vk = std::to_string(code);
  return i18n::translate("key.vk", {{"vk", vk}});
}

std::string press_label(const config::StepKey& key) {
  if (const auto* mouse = std::get_if<config::MouseKey>(&key)) {
    return text_of(kButtonKeys[static_cast<std::size_t>(mouse->button)]);
  }
  if (const auto* wheel = std::get_if<config::WheelKey>(&key)) {
    return text_of(wheel->notches < 0 ? "key.wheel_up" : "key.wheel_down");
  }
  return keyboard_label(std::get<config::KeyboardKey>(key).code);
}

// Nothing when the step makes the whole label unavailable.
std::optional<std::string> step_label(const config::Step& step) {
  struct Visitor {
    std::optional<std::string> operator()(const config::PressStep& s) const {
      return press_label(s.key);
    }
    std::optional<std::string> operator()(const config::TraceStep& s) const {
      return trace_arrows(s.points);
    }
    std::optional<std::string> operator()(const config::ShapeStep&) const { return std::nullopt; }
    std::optional<std::string> operator()(const config::EdgeStep& s) const {
      const auto text = i18n::lookup_text(fmt::format("edge.{}", s.edge));
      if (!text) return std::nullopt;
      return std::string(*text);
    }
    std::optional<std::string> operator()(const config::WheelStep&) const {
      return text_of("key.wheel_down");
    }
    std::optional<std::string> operator()(const config::LongPressStep&) const {
      return text_of("key.long_press");
    }
  };
  return std::visit(Visitor{}, step);
}

int sign(std::int32_t v) {
  return (v > 0) - (v < 0);
}

std::vector<GlyphPoint> pairs_of(std::span<const std::int32_t> flat) {
  std::vector<GlyphPoint> points;
  points.reserve(flat.size() / 2);
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
    points.push_back({static_cast<float>(flat[i]), static_cast<float>(flat[i + 1])});
  }
  return points;
}

void fit_into_square(std::vector<GlyphPoint>& points, float size, float margin) {
  auto [min_x, max_x] = std::ranges::minmax(points, {}, &GlyphPoint::x);
  auto [min_y, max_y] = std::ranges::minmax(points, {}, &GlyphPoint::y);
  const float left = min_x.x;
  const float top = min_y.y;
  const float w = max_x.x - left;
  const float h = max_y.y - top;
  const float inner = size - 2 * margin;
  const float scale = inner / std::max({w, h, 1.0f});
  const float offset_x = (inner - w * scale) / 2 + margin;
  const float offset_y = (inner - h * scale) / 2 + margin;
  for (GlyphPoint& p : points) {
    p = {(p.x - left) * scale + offset_x, (p.y - top) * scale + offset_y};
  }
}

// A stroke that turns back on itself would draw over its own line; each
// reversal shifts the rest sideways so both legs show.
std::vector<GlyphPoint> split_reversals(const std::vector<GlyphPoint>& points, float size) {
  std::vector<GlyphPoint> out;
  out.reserve(points.size() * 2);
  const float step = std::max(0.09f * size, 2.5f);
  float off_x = 0;
  float off_y = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const GlyphPoint p = points[i];
    out.push_back({p.x + off_x, p.y + off_y});
    if (i == 0 || i + 1 == points.size()) continue;
    const float dx = p.x - points[i - 1].x;
    const float dy = p.y - points[i - 1].y;
    const float ex = points[i + 1].x - p.x;
    const float ey = points[i + 1].y - p.y;
    const float d_len = std::hypot(dx, dy);
    const float e_len = std::hypot(ex, ey);
    if (d_len == 0 || e_len == 0) continue;
    if ((dx * ex + dy * ey) / (d_len * e_len) >= -0.99f) continue;
    off_x += -dy / d_len * step;
    off_y += dx / d_len * step;
    out.push_back({p.x + off_x, p.y + off_y});
  }
  return out;
}

}  // namespace

std::string scope_display_name(const config::Scope& scope) {
  return shown_name(scope.name_key, scope.name);
}

std::vector<CheatsheetGroup> build_cheatsheet_groups(const ActiveScopes& scopes) {
  std::vector<CheatsheetGroup> groups;
  std::vector<const std::vector<config::Step>*> seen;
  for (const config::Scope* scope : scopes) {
    CheatsheetGroup group;
    const std::size_t seen_before = seen.size();
    for (const config::Binding& binding : scope->bindings) {
      if (binding.disabled || binding.draft) continue;
      seen.push_back(&binding.pattern);
      if (config::invokes_cheatsheet(binding.action)) continue;
      const bool shadowed =
          std::any_of(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(seen_before),
                      [&](const auto* p) { return *p == binding.pattern; });
      if (shadowed) continue;
      group.entries.push_back(
          {shown_name(binding.name_key, binding.name), binding.pattern, binding.action});
    }
    if (group.entries.empty()) continue;
    switch (scope->kind) {
      case config::ScopeKind::kApp:
      case config::ScopeKind::kSpecial:
        group.label = OwnGroup{};
        break;
      case config::ScopeKind::kGlobal:
        group.label = SharedGroup{};
        break;
      case config::ScopeKind::kGroup:
        group.label = NamedGroup{scope_display_name(*scope)};
        break;
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::optional<std::string> trigger_label(std::span<const config::Step> pattern) {
  std::vector<const config::Step*> order;
  order.reserve(pattern.size());
  std::size_t modifiers_end = 1;
  if (!pattern.empty() && is_mouse_press(pattern[0])) {
    while (modifiers_end < pattern.size() && is_modifier_press(pattern[modifiers_end])) {
      ++modifiers_end;
    }
  }
  if (modifiers_end > 1) {
    for (std::size_t i = 1; i < modifiers_end; ++i) order.push_back(&pattern[i]);
    order.push_back(&pattern[0]);
    for (std::size_t i = modifiers_end; i < pattern.size(); ++i) order.push_back(&pattern[i]);
  } else {
    for (const config::Step& step : pattern) order.push_back(&step);
  }

  std::string label;
  bool any = false;
  for (const config::Step* step : order) {
    std::optional<std::string> text = step_label(*step);
    if (!text) return std::nullopt;
    if (any) label += ' ';
    label += *text;
    any = true;
  }
  if (!any) return std::nullopt;
  return label;
}

std::string trace_arrows(std::span<const std::int32_t> points) {
  // Indexed by (sign dx + 1) * 3 + (sign dy + 1); the centre is no movement.
  constexpr std::string_view kArrows[9] = {"↖", "←", "↙", "↑", "", "↓", "↗", "→", "↘"};
  std::string out;
  for (std::size_t i = 0; i + 3 < points.size(); i += 2) {
    const int sx = sign(points[i + 2] - points[i]);
    const int sy = sign(points[i + 3] - points[i + 1]);
    out += kArrows[(sx + 1) * 3 + (sy + 1)];
  }
  return out;
}

std::string entry_display_name(const CheatsheetEntry& entry) {
  return config::pattern_label(entry.name, entry.pattern, trigger_label);
}

std::variant<GlyphLine, std::string> entry_glyph(std::span<const config::Step> pattern, float size,
                                                 float margin) {
  for (const config::Step& step : pattern) {
    const auto* trace = std::get_if<config::TraceStep>(&step);
    if (trace == nullptr || trace->points.size() <= 3) continue;
    std::vector<GlyphPoint> points = pairs_of(trace->points);
    fit_into_square(points, size, margin);
    return GlyphLine{split_reversals(points, size), true};
  }
  for (const config::Step& step : pattern) {
    const auto* shape = std::get_if<config::ShapeStep>(&step);
    if (shape == nullptr || shape->templates.empty()) continue;
    if (shape->templates.front().size() <= 3) continue;
    std::vector<GlyphPoint> points = pairs_of(shape->templates.front());
    fit_into_square(points, size, margin);
    return GlyphLine{std::move(points), false};
  }
  return std::string(text::trim_white_space(trigger_label(pattern).value_or("")));
}

}  // namespace tw::cheatsheet
