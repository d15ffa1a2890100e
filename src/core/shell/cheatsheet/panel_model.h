// The gesture list as a model without a window: which items it lists, the
// selection, the scroll position, where the window goes on the monitor, and
// which item lies under a point. Lengths are logical units times the
// monitor's scale; points are physical screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/cheatsheet/cheatsheet.h"

namespace tw::cheatsheet {

enum class GroupState : std::uint8_t { kCollapsed, kExpanded, kAutomatic };

// kind kRow: value is a flat row index; kHeader, kMore: a group index.
struct PanelItem {
  static constexpr std::int64_t kRow = 0;
  static constexpr std::int64_t kHeader = 1;
  static constexpr std::int64_t kMore = 2;
  static constexpr std::int64_t kNoMatch = 3;
  std::int64_t kind = kRow;
  std::uint64_t value = 0;
  friend bool operator==(const PanelItem&, const PanelItem&) = default;
};

// A monitor's work area and scale factor.
struct PanelMonitor {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float scale = 1;
};

struct PanelModel {
  std::optional<PanelItem> selection;
  std::string title;
  std::vector<CheatsheetGroup> groups;
  std::vector<GroupState> group_states;  // one per group
  std::string query;                     // UTF-8
  std::optional<std::string> program_path;
  std::uint64_t scroll = 0;  // index of the first item shown
  PanelMonitor monitor;
  std::int32_t window_x = 0;  // set by panel_layout
  std::int32_t window_y = 0;
  std::int32_t anchor_x = 0;  // the cursor at opening
  std::int32_t anchor_y = 0;
  bool title_from_scope = false;
};

inline constexpr std::size_t kAutomaticRowBudget = 15;
inline constexpr int kPanelRowHeight = 32;
inline constexpr int kPanelWidth = 352;
inline constexpr int kPanelMargin = 16;
inline constexpr int kPanelHeaderHeight = 76;
inline constexpr int kPanelFirstRowY = 98;
inline constexpr int kPanelSpaceBelow = 12;

// Automatic groups, the first row selected, laid out at the anchor.
PanelModel new_panel(std::string title, std::vector<CheatsheetGroup> groups, std::int32_t anchor_x,
                     std::int32_t anchor_y, const PanelMonitor& monitor);

std::vector<PanelItem> panel_items(const PanelModel& model);
// The entry of a flat row index; null past the end.
const CheatsheetEntry* panel_entry(const PanelModel& model, std::uint64_t row);
// search_match of the row's display name against the query.
int row_search_score(const PanelModel& model, std::uint64_t row);

// How many items fit on the monitor (at least 1).
std::size_t visible_row_limit(const PanelModel& model);
// Places the window by the anchor, keeping the list on the monitor; returns
// the window's height in pixels.
std::int32_t panel_layout(PanelModel& model);

bool panel_contains(const PanelModel& model, std::int32_t x, std::int32_t y);
// Never the no-match item.
std::optional<PanelItem> panel_hit(const PanelModel& model, std::int32_t x, std::int32_t y);
// Selects the item under the point; true when the selection changed.
bool panel_hover(PanelModel& model, std::int32_t x, std::int32_t y);
void panel_move_selection(PanelModel& model, std::int32_t delta);
// True when the scroll position changed.
bool panel_scroll(PanelModel& model, std::int32_t delta);
// False when the query was empty already.
bool panel_clear_query(PanelModel& model);
void panel_backspace(PanelModel& model);
void panel_type_char(PanelModel& model, char32_t c);
// A header collapses or expands its group; "more" expands it and selects
// the first row it was hiding.
void panel_click_item(PanelModel& model, PanelItem item);

}  // namespace tw::cheatsheet
