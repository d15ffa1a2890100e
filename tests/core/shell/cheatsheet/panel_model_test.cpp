/*
 * Drives the panel's state without a window: which items are listed, which one is selected, how
 * far the list is scrolled and where the panel sits on its monitor. Each test builds a model with
 * new_panel, changes it through clicks, typing, scrolling or moves, and compares the resulting
 * items. Layout and hit testing share the stored window position, so points are computed from the
 * model itself.
 */
#include "core/shell/cheatsheet/panel_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::cheatsheet {
namespace {

using Item = PanelItem;
// Row values run on across groups, while header and more values are group indexes. In three_groups
// the rows are 0 to 9, 10 to 17 and 18 to 20.
constexpr std::int64_t kRow = Item::kRow;
constexpr std::int64_t kHeader = Item::kHeader;
constexpr std::int64_t kMore = Item::kMore;

CheatsheetGroup group(GroupLabel label, std::vector<std::string> names) {
  CheatsheetGroup g;
  g.label = std::move(label);
  for (std::string& n : names) g.entries.push_back({std::move(n), {}, {}});
  return g;
}

CheatsheetGroup numbered(GroupLabel label, int count, const std::string& prefix) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return group(std::move(label), std::move(names));
}

// Left, top, width, height and scale.
constexpr PanelMonitor kFullHd = {0, 0, 1920, 1080, 1};

PanelModel three_groups() {
  return new_panel("T",
                   {numbered(OwnGroup{}, 10, "own"), numbered(SharedGroup{}, 8, "shared"),
                    numbered(NamedGroup{"G"}, 3, "named")},
                   100, 100, kFullHd);
}

// The range is half open: rows(10, 15) ends with row 14.
std::vector<Item> rows(std::uint64_t from, std::uint64_t to) {
  std::vector<Item> out;
  for (std::uint64_t r = from; r < to; ++r) out.push_back({kRow, r});
  return out;
}

std::vector<Item> concat(std::initializer_list<std::vector<Item>> parts) {
  std::vector<Item> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The physical point inside the k-th shown item.
std::pair<std::int32_t, std::int32_t> on_item(const PanelModel& m, int k) {
  // Lengths are in unscaled units, so they are multiplied by the scale before being added to the
  // physical window origin. Items are 32 high, and the extra 10 lands inside one rather than on
  // its border.
  const float s = m.monitor.scale;
  return {m.window_x + static_cast<std::int32_t>(40 * s),
          m.window_y + static_cast<std::int32_t>((98 + 32 * k + 10) * s)};
}

TEST(PanelModel, AutomaticGroupsShareFifteenRowsAndHeadersToggle) {
  PanelModel m = three_groups();
  // The first group uses ten of the fifteen rows and the second gets the five left, followed by
  // its more item. The third shows its header only, and the first has no header item at all.
  const std::vector<Item> initial =
      concat({rows(0, 10), {{kHeader, 1}}, rows(10, 15), {{kMore, 1}, {kHeader, 2}}});
  EXPECT_EQ(panel_items(m), initial);
  EXPECT_EQ(m.selection, (Item{kRow, 0}));

  panel_click_item(m, {kHeader, 1});
  // Collapsing the second group does not hand its rows to the third. Opening it again shows all
  // eight, with no more item.
  EXPECT_EQ(panel_items(m), concat({rows(0, 10), {{kHeader, 1}, {kHeader, 2}}}));
  panel_click_item(m, {kHeader, 1});
  EXPECT_EQ(panel_items(m), concat({rows(0, 10), {{kHeader, 1}}, rows(10, 18), {{kHeader, 2}}}));
  // The third group showed nothing, so its header expands it.
  panel_click_item(m, {kHeader, 2});
  EXPECT_EQ(panel_items(m).back(), (Item{kRow, 20}));
}

TEST(PanelModel, MoreExpandsAndSelectsTheFirstHiddenRow) {
  PanelModel m = three_groups();
  panel_click_item(m, {kMore, 1});
  // Rows 10 to 14 were already shown, so 15 is the first one revealed.
  EXPECT_EQ(m.selection, (Item{kRow, 15}));
  EXPECT_EQ(panel_items(m), concat({rows(0, 10), {{kHeader, 1}}, rows(10, 18), {{kHeader, 2}}}));
  // Row 15, item 16, fits in the 20-item window.
  EXPECT_EQ(m.scroll, 0u);
}

TEST(PanelModel, RowLimitFollowsMonitorHeightAndScale) {
  PanelModel m = three_groups();
  EXPECT_EQ(visible_row_limit(m), 20u);
  m.monitor.scale = 1.5f;
  // At 1.5 a row takes 48 pixels instead of 32, so fewer fit into the same height.
  EXPECT_EQ(visible_row_limit(m), 13u);
  m.monitor.height = 10;  // no room: still one row
  EXPECT_EQ(visible_row_limit(m), 1u);
}

TEST(PanelModel, WindowStaysOnTheMonitorWithItsMarginHangingOver) {
  PanelModel m = three_groups();  // 18 items shown
  m.anchor_x = 1915;
  m.anchor_y = 1075;
  // The call returns the window height and also stores window_x and window_y, so it has to run
  // again after each change of anchor or scale. Here the height is 696, and the right and bottom
  // edges pass the monitor by the 16-pixel margin.
  EXPECT_EQ(panel_layout(m), 18 * 32 + 120);
  EXPECT_EQ(m.window_x, 1920 + 16 - 352);
  EXPECT_EQ(m.window_y, 1080 + 16 - 696);
  m.anchor_x = 5;
  m.anchor_y = -40;
  m.monitor.scale = 1.5f;  // 13 items shown
  EXPECT_EQ(panel_layout(m), 13 * 48 + 180);
  // The anchor marks the visible panel's left edge, and the window starts one margin, 16 * 1.5 =
  // 24, before it. Vertically the panel is held at 0, so the window begins at -24.
  EXPECT_EQ(m.window_x, 5 - 24);
  EXPECT_EQ(m.window_y, -24);
}

TEST(PanelModel, HitTestFollowsScrollAndStaysInsideTheList) {
  PanelModel m = new_panel("T", {numbered(OwnGroup{}, 10, "r")}, 300, 300, {0, 0, 800, 263, 1});
  ASSERT_EQ(visible_row_limit(m), 3u);
  auto [x, y] = on_item(m, 1);
  EXPECT_EQ(panel_hit(m, x, y), (Item{kRow, 1}));
  EXPECT_TRUE(panel_hover(m, x, y));
  // Hovering reports a change of selection, and the second call finds the same row selected.
  EXPECT_FALSE(panel_hover(m, x, y));
  EXPECT_EQ(m.selection, (Item{kRow, 1}));

  EXPECT_TRUE(panel_scroll(m, 2));
  EXPECT_EQ(m.scroll, 2u);
  EXPECT_EQ(m.selection, (Item{kRow, 2}));  // row 1 went out of view
  // The point has not moved; two rows of scroll put row 1 + 2 under it.
  EXPECT_EQ(panel_hit(m, x, y), (Item{kRow, 3}));
  EXPECT_TRUE(panel_scroll(m, -1));
  EXPECT_EQ(m.selection, (Item{kRow, 2}));  // still shown
  EXPECT_TRUE(panel_scroll(m, 100));
  // Ten items in a window of three leave 10 - 3 = 7 as the furthest scroll.
  EXPECT_EQ(m.scroll, 7u);
  EXPECT_EQ(m.selection, (Item{kRow, 7}));
  EXPECT_FALSE(panel_scroll(m, 1));

  EXPECT_FALSE(panel_contains(m, m.window_x + 10, y));        // the margin
  EXPECT_FALSE(panel_contains(m, m.window_x + 336, y));       // right edge
  EXPECT_EQ(panel_hit(m, x, m.window_y + 50), std::nullopt);  // header area
}

TEST(PanelModel, SelectionMovesWithinTheItemsAndScrollsIntoView) {
  PanelModel m = three_groups();
  panel_move_selection(m, -1);
  EXPECT_EQ(m.selection, (Item{kRow, 0}));
  panel_move_selection(m, 100);
  EXPECT_EQ(m.selection, (Item{kHeader, 2}));
  EXPECT_EQ(m.scroll, 0u);  // 18 items fit

  PanelModel small = new_panel("T", {numbered(OwnGroup{}, 10, "r")}, 0, 0, {0, 0, 800, 263, 1});
  panel_move_selection(small, 4);
  // Item 4 becomes the last of three visible items, so the list starts at 2.
  EXPECT_EQ(small.scroll, 2u);
  panel_move_selection(small, -4);
  EXPECT_EQ(small.scroll, 0u);
}

TEST(PanelModel, ShortListNeverScrolls) {
  PanelModel m = three_groups();
  EXPECT_FALSE(panel_scroll(m, 1));
  EXPECT_FALSE(panel_scroll(m, -1));
  EXPECT_EQ(m.scroll, 0u);
}

TEST(PanelModel, QueryRanksMatchesAndFallsBackToNoMatch) {
  PanelModel m = new_panel(
      "T", {group(OwnGroup{}, {"Close Tab", "Reload"}), group(SharedGroup{}, {"Tab list"})}, 100,
      100, kFullHd);
  panel_click_item(m, {kHeader, 1});  // collapsed groups still take part in search
  for (char32_t c : std::u32string(U"tab")) panel_type_char(m, c);
  // Tab list starts with the query and so comes before Close Tab, despite its later row number.
  // Headers are left out of the results.
  EXPECT_EQ(panel_items(m), (std::vector<Item>{{kRow, 2}, {kRow, 0}}));
  EXPECT_EQ(m.selection, (Item{kRow, 2}));

  panel_type_char(m, U'z');
  EXPECT_EQ(panel_items(m), (std::vector<Item>{{Item::kNoMatch, 0}}));
  // The no-match item is not selected by itself and cannot be hit, though an explicit move may
  // land on it.
  EXPECT_EQ(m.selection, std::nullopt);
  auto [x, y] = on_item(m, 0);
  EXPECT_TRUE(panel_contains(m, x, y));
  EXPECT_EQ(panel_hit(m, x, y), std::nullopt);
  EXPECT_FALSE(panel_hover(m, x, y));
  panel_move_selection(m, 1);
  EXPECT_EQ(m.selection, (Item{Item::kNoMatch, 0}));

  panel_backspace(m);
  EXPECT_EQ(m.query, "tab");
  EXPECT_TRUE(panel_clear_query(m));
  EXPECT_FALSE(panel_clear_query(m));
  // On an empty query this changes nothing.
  panel_backspace(m);
  EXPECT_EQ(m.query, "");
  EXPECT_EQ(m.selection, (Item{kRow, 0}));
}

TEST(PanelModel, BackspaceRemovesOneWholeCharacter) {
  PanelModel m = three_groups();
  panel_type_char(m, U'a');
  panel_type_char(m, U'中');
  // The query is UTF-8, where this character takes three bytes; all of them must go.
  panel_backspace(m);
  EXPECT_EQ(m.query, "a");
}

}  // namespace
}  // namespace tw::cheatsheet
