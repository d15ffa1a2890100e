#include "core/shell/cheatsheet/panel_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/numeric/nearest.h"
#include "core/base/text/utf8.h"
#include "core/shell/cheatsheet/search.h"

namespace tw::cheatsheet {

namespace {

constexpr float kListHeightShare = 0.7f;
constexpr float kListHeightReserve = 40 + 36 + 12;
constexpr int kListLeft = 16;
constexpr int kListRight = 336;
constexpr int kListTop = 16;
constexpr int kListBottomExtra = 104;

std::size_t before_group(const PanelModel& model, std::size_t g) {
  std::size_t before = 0;
  for (std::size_t i = 0; i < g; ++i) before += model.groups[i].entries.size();
  return before;
}

std::size_t rows_shown(const PanelModel& model, std::size_t g, std::size_t before) {
  const std::size_t count = model.groups[g].entries.size();
  switch (model.group_states[g]) {
    case GroupState::kCollapsed:
      return 0;
    case GroupState::kExpanded:
      return count;
    case GroupState::kAutomatic:
      break;
  }
  const std::size_t budget = before < kAutomaticRowBudget ? kAutomaticRowBudget - before : 0;
  return std::min(count, budget);
}

bool same_item(const PanelItem& a, const PanelItem& b) {
  return a.kind == b.kind && (a.kind == PanelItem::kNoMatch || a.value == b.value);
}

std::optional<std::size_t> position_of(const std::vector<PanelItem>& items,
                                       const std::optional<PanelItem>& item) {
  if (!item) return std::nullopt;
  const auto it =
      std::ranges::find_if(items, [&](const PanelItem& i) { return same_item(i, *item); });
  if (it == items.end()) return std::nullopt;
  return static_cast<std::size_t>(it - items.begin());
}

// The window's edge on one axis: the list stays on the monitor, the margin
// may hang over.
std::int32_t place(std::int64_t start, std::int64_t length, std::int64_t anchor,
                   std::int64_t margin, std::int64_t extent) {
  const std::int64_t v =
      std::max(start - margin, std::min(anchor - margin, start + length + margin - extent));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::size_t visible_count(const PanelModel& model, std::size_t items) {
  return std::min(items, visible_row_limit(model));
}

std::uint64_t scroll_to_show(std::uint64_t scroll, std::size_t p, std::size_t visible) {
  const std::uint64_t lowest = p + 1 < visible ? 0 : p - visible + 1;
  return std::max<std::uint64_t>(lowest, std::min<std::uint64_t>(scroll, p));
}

// The window's height for `items` items; moves the window by the anchor.
std::int32_t place_window(PanelModel& model, std::size_t items) {
  const double scale = model.monitor.scale;
  const auto visible = static_cast<double>(visible_count(model, items));
  const std::int32_t margin = numeric::nearest_i32(kPanelMargin * scale);
  const std::int32_t width = numeric::nearest_i32(kPanelWidth * scale);
  const std::int32_t height = numeric::nearest_i32(
      (visible * kPanelRowHeight + kPanelHeaderHeight + kPanelSpaceBelow + kPanelRowHeight) *
      scale);
  const PanelMonitor& m = model.monitor;
  model.window_x = place(m.x, m.width, model.anchor_x, margin, width);
  model.window_y = place(m.y, m.height, model.anchor_y, margin, height);
  return height;
}

void select_first_row(PanelModel& model) {
  model.scroll = 0;
  model.selection.reset();
  const std::vector<PanelItem> items = panel_items(model);
  for (const PanelItem& item : items) {
    if (item.kind == PanelItem::kRow) {
      model.selection = item;
      break;
    }
  }
  place_window(model, items.size());
}

void keep_in_view(PanelModel& model) {
  const std::vector<PanelItem> items = panel_items(model);
  const std::size_t limit = visible_row_limit(model);
  model.scroll =
      std::min<std::uint64_t>(model.scroll, items.size() > limit ? items.size() - limit : 0);
  if (const auto p = position_of(items, model.selection)) {
    model.scroll = scroll_to_show(model.scroll, *p, visible_count(model, items.size()));
  }
  place_window(model, items.size());
}

std::pair<double, double> logical(const PanelModel& model, std::int32_t x, std::int32_t y) {
  const double scale = model.monitor.scale;
  return {(static_cast<double>(x) - model.window_x) / scale,
          (static_cast<double>(y) - model.window_y) / scale};
}

bool contains(const PanelModel& model, std::size_t visible, std::int32_t x, std::int32_t y) {
  const auto [lx, ly] = logical(model, x, y);
  return lx >= kListLeft && lx < kListRight && ly >= kListTop &&
         ly < static_cast<double>(visible) * kPanelRowHeight + kListBottomExtra;
}

}  // namespace

PanelModel new_panel(std::string title, std::vector<CheatsheetGroup> groups, std::int32_t anchor_x,
                     std::int32_t anchor_y, const PanelMonitor& monitor) {
  PanelModel model;
  model.title = std::move(title);
  model.group_states.assign(groups.size(), GroupState::kAutomatic);
  model.groups = std::move(groups);
  model.monitor = monitor;
  if (!(model.monitor.scale > 0)) model.monitor.scale = 1;  // a broken monitor record
  model.anchor_x = anchor_x;
  model.anchor_y = anchor_y;
  select_first_row(model);
  return model;
}

const CheatsheetEntry* panel_entry(const PanelModel& model, std::uint64_t row) {
  for (const CheatsheetGroup& group : model.groups) {
    if (row < group.entries.size()) return &group.entries[row];
    row -= group.entries.size();
  }
  return nullptr;
}

int row_search_score(const PanelModel& model, std::uint64_t row) {
  const CheatsheetEntry* entry = panel_entry(model, row);
  if (entry == nullptr) return 2;
  return search_match(entry_display_name(*entry), model.query);
}

std::vector<PanelItem> panel_items(const PanelModel& model) {
  std::vector<PanelItem> items;
  if (model.query.empty()) {
    std::size_t before = 0;
    for (std::size_t g = 0; g < model.groups.size(); ++g) {
      const std::size_t count = model.groups[g].entries.size();
      if (!std::holds_alternative<OwnGroup>(model.groups[g].label)) {
        items.push_back({PanelItem::kHeader, g});
      }
      const std::size_t shown = rows_shown(model, g, before);
      for (std::size_t j = 0; j < shown; ++j) items.push_back({PanelItem::kRow, before + j});
      if (shown > 0 && shown < count) items.push_back({PanelItem::kMore, g});
      before += count;
    }
    return items;
  }
  std::vector<PanelItem> later;
  std::uint64_t row = 0;
  for (const CheatsheetGroup& group : model.groups) {
    for (const CheatsheetEntry& entry : group.entries) {
      const int score = search_match(entry_display_name(entry), model.query);
      if (score == 0) items.push_back({PanelItem::kRow, row});
      if (score == 1) later.push_back({PanelItem::kRow, row});
      ++row;
    }
  }
  items.insert(items.end(), later.begin(), later.end());
  if (items.empty()) items.push_back({PanelItem::kNoMatch, 0});
  return items;
}

std::size_t visible_row_limit(const PanelModel& model) {
  // In single precision like the scale, so that 1080 / 1.5 × 0.7 is exactly 504.
  const float logical_height = static_cast<float>(model.monitor.height) / model.monitor.scale;
  const float rows = std::floor((logical_height * kListHeightShare - kListHeightReserve) /
                                static_cast<float>(kPanelRowHeight));
  if (!(rows >= 1)) return 1;
  return static_cast<std::size_t>(std::min(rows, 1e9f));
}

std::int32_t panel_layout(PanelModel& model) {
  return place_window(model, panel_items(model).size());
}

bool panel_contains(const PanelModel& model, std::int32_t x, std::int32_t y) {
  return contains(model, visible_count(model, panel_items(model).size()), x, y);
}

std::optional<PanelItem> panel_hit(const PanelModel& model, std::int32_t x, std::int32_t y) {
  const std::vector<PanelItem> items = panel_items(model);
  const std::size_t visible = visible_count(model, items.size());
  if (!contains(model, visible, x, y)) return std::nullopt;
  const double ly = logical(model, x, y).second;
  for (std::size_t k = 0; k < visible && model.scroll + k < items.size(); ++k) {
    const double top = kPanelFirstRowY + kPanelRowHeight * static_cast<double>(k);
    if (ly >= top && ly < top + kPanelRowHeight) {
      const PanelItem item = items[model.scroll + k];
      if (item.kind == PanelItem::kNoMatch) return std::nullopt;
      return item;
    }
  }
  return std::nullopt;
}

bool panel_hover(PanelModel& model, std::int32_t x, std::int32_t y) {
  const std::optional<PanelItem> hit = panel_hit(model, x, y);
  if (!hit) return false;
  const bool changed = !model.selection || *model.selection != *hit;
  model.selection = hit;
  return changed;
}

void panel_move_selection(PanelModel& model, std::int32_t delta) {
  const std::vector<PanelItem> items = panel_items(model);
  if (items.empty()) return;
  const auto from = static_cast<std::int64_t>(position_of(items, model.selection).value_or(0));
  const auto p = static_cast<std::size_t>(
      std::clamp<std::int64_t>(from + delta, 0, static_cast<std::int64_t>(items.size()) - 1));
  model.selection = items[p];
  model.scroll = scroll_to_show(model.scroll, p, visible_count(model, items.size()));
}

bool panel_scroll(PanelModel& model, std::int32_t delta) {
  const std::vector<PanelItem> items = panel_items(model);
  const std::size_t visible = visible_count(model, items.size());
  const auto last = static_cast<std::int64_t>(items.size() - visible);
  const auto scroll = static_cast<std::uint64_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(model.scroll) + delta, 0, last));
  if (scroll == model.scroll) return false;
  model.scroll = scroll;
  const auto first = items.begin() + static_cast<std::ptrdiff_t>(scroll);
  const auto end = first + static_cast<std::ptrdiff_t>(visible);
  const bool in_view = model.selection && std::any_of(first, end, [&](const PanelItem& i) {
                         return same_item(i, *model.selection);
                       });
  if (!in_view) {
    const auto selectable = [](const PanelItem& i) { return i.kind != PanelItem::kNoMatch; };
    model.selection.reset();
    if (delta > 0) {
      if (const auto it = std::find_if(first, end, selectable); it != end) model.selection = *it;
    } else {
      const auto rfirst = std::make_reverse_iterator(end);
      const auto rend = std::make_reverse_iterator(first);
      if (const auto it = std::find_if(rfirst, rend, selectable); it != rend) model.selection = *it;
    }
  }
  return true;
}

bool panel_clear_query(PanelModel& model) {
  if (model.query.empty()) return false;
  model.query.clear();
  select_first_row(model);
  return true;
}

void panel_backspace(PanelModel& model) {
  if (model.query.empty()) return;
  const text::Utf8Char last = text::decode_utf8_before(model.query, model.query.size());
  model.query.resize(model.query.size() - std::max<std::size_t>(last.length, 1));
  select_first_row(model);
}

void panel_type_char(PanelModel& model, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
  text::append_utf8(model.query, c);
  select_first_row(model);
}

void panel_click_item(PanelModel& model, PanelItem item) {
  if (item.kind != PanelItem::kHeader && item.kind != PanelItem::kMore) return;
  if (item.value >= model.groups.size()) return;
  const auto g = static_cast<std::size_t>(item.value);
  const std::size_t before = before_group(model, g);
  const std::size_t shown = rows_shown(model, g, before);
  if (item.kind == PanelItem::kHeader) {
    model.group_states[g] = shown == 0 ? GroupState::kExpanded : GroupState::kCollapsed;
  } else {
    model.group_states[g] = GroupState::kExpanded;
    model.selection = PanelItem{PanelItem::kRow, before + shown};
  }
  keep_in_view(model);
}

}  // namespace tw::cheatsheet
