/*
 * Checks which events an open panel takes and which go on to the rest of the engine. Each test
 * places a five-row ScriptedPanel straight into the engine and sends input through InputDriver. A
 * swallowed verdict means the panel, or a capture begun after it closed, took the event. Counts of
 * show_panel stand for redraws and hide_panel for closing. The config binds a right stroke, so a
 * press outside the panel has a capture to start.
 */
#include "engine/input/panel_routing.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "engine/support/input_driver.h"
#include "support/config_builders.h"

namespace tw::engine {
namespace {

using config::MouseButton;
using testing::InputDriver;

// A list of `rows` rows, 32 pixels each from (0, 0), 300 wide; it records
// the search text and every row activated.
class ScriptedPanel final : public PanelOps {
 public:
  explicit ScriptedPanel(std::uint64_t rows) : rows_(rows) {}

  std::string query;
  std::optional<PanelItem> selected;
  std::vector<std::uint64_t> activated;
  std::int64_t scrolled = 0;

  bool contains(const PanelModel&, std::int32_t x, std::int32_t y) override {
    // The right and bottom edges lie outside: five rows cover x from 0 to 299 and y from 0 to 159.
    return x >= 0 && x < 300 && y >= 0 && y < static_cast<std::int32_t>(rows_ * 32);
  }
  std::optional<PanelItem> hit(const PanelModel& m, std::int32_t x, std::int32_t y) override {
    if (!contains(m, x, y)) return std::nullopt;
    return PanelItem{PanelItem::kRow, static_cast<std::uint64_t>(y / 32)};
  }
  bool hover(PanelModel& m, std::int32_t x, std::int32_t y) override {
    const auto item = hit(m, x, y);
    // False for the row already selected, which lets the caller leave out a redraw when the
    // pointer moves within one row.
    if (!item || item == selected) return false;
    selected = item;
    return true;
  }
  bool scroll(PanelModel&, std::int32_t delta) override {
    scrolled += delta;
    return true;
  }
  void move_selection(PanelModel&, std::int32_t delta) override {
    // With nothing selected the count starts at row 0, so one step down selects row 1. The result
    // stops at 0 but has no upper bound.
    const std::int64_t at = selected ? static_cast<std::int64_t>(selected->value) : 0;
    selected = PanelItem{PanelItem::kRow,
                         static_cast<std::uint64_t>(std::max<std::int64_t>(0, at + delta))};
  }
  void backspace(PanelModel&) override {
    if (!query.empty()) query.pop_back();
  }
  void type_char(PanelModel&, char c) override { query += c; }
  bool clear_query(PanelModel&) override {
    // The result tells whether there was any text to clear. Escape depends on it: true keeps the
    // panel open, false closes it.
    const bool changed = !query.empty();
    query.clear();
    return changed;
  }
  void click_item(PanelModel&, PanelItem) override {}
  std::optional<PanelItem> selection(const PanelModel&) override { return selected; }
  void activate_row(Engine&, OpenPanel&, std::uint64_t row) override { activated.push_back(row); }

 private:
  std::uint64_t rows_;
};

config::Config right_trigger() {
  config::Config config;
  config.scopes.push_back(tw::testing::global_scope(
      {tw::testing::binding("right", {tw::testing::press(config::MouseButton::kRight),
                                      tw::testing::trace({0, 0, 50, 0})})}));
  return config;
}

struct PanelRoad {
  InputDriver d{right_trigger()};
  // Shared with the engine, so the test can still read the activated rows after the engine has
  // dropped its panel.
  std::shared_ptr<ScriptedPanel> panel = std::make_shared<ScriptedPanel>(5);

  PanelRoad() {
    OpenPanel open;
    open.ops = panel;
    // The pointer starts over the list, so wheel notches reach it without a move first.
    open.pointer_x = 10;
    open.pointer_y = 10;
    d.engine().panel = std::move(open);
  }
  bool open() const { return d.rig.engine->panel.has_value(); }
};

TEST(PanelRouting, TypedLettersNarrowTheListAndTheirReleasesAreSwallowed) {
  PanelRoad r;
  EXPECT_EQ(r.d.key_down(65), Verdict::kSwallow);
  EXPECT_EQ(r.d.key_down(66), Verdict::kSwallow);
  EXPECT_EQ(r.panel->query, "ab");
  EXPECT_EQ(r.d.calls().count("show_panel"), 2u);
  EXPECT_EQ(r.d.key_up(65), Verdict::kSwallow);
  EXPECT_EQ(r.d.key_up(66), Verdict::kSwallow);
  // C was never pressed into the panel, so its release belongs to someone else and passes.
  EXPECT_EQ(r.d.key_up(67), Verdict::kPass);
  EXPECT_TRUE(r.open());
}

TEST(PanelRouting, EscapeClearsTheQueryThenCloses) {
  PanelRoad r;
  r.d.key_down(65);
  r.d.key_up(65);
  EXPECT_EQ(r.d.key_down(vk::kEscape), Verdict::kSwallow);
  EXPECT_EQ(r.panel->query, "");
  EXPECT_TRUE(r.open());
  // Releasing the key first makes the next Escape a fresh press and not a repeat.
  r.d.key_up(vk::kEscape);
  EXPECT_EQ(r.d.key_down(vk::kEscape), Verdict::kSwallow);
  EXPECT_FALSE(r.open());
  EXPECT_EQ(r.d.calls().count("hide_panel"), 1u);
}

TEST(PanelRouting, ClickOnARowActivatesIt) {
  PanelRoad r;
  // y = 70 is row 70 / 32 = 2, and the release at y = 80 is in row 2 as well. Press and release
  // need the same row, not the same point.
  EXPECT_EQ(r.d.down(MouseButton::kLeft, 20, 70), Verdict::kSwallow);
  EXPECT_EQ(r.d.up(MouseButton::kLeft, 25, 80), Verdict::kSwallow);
  EXPECT_THAT(r.panel->activated, ::testing::ElementsAre(2u));
  EXPECT_FALSE(r.open());
  EXPECT_EQ(r.d.calls().count("hide_panel"), 1u);
}

TEST(PanelRouting, ReleaseOnAnotherRowActivatesNothing) {
  PanelRoad r;
  r.d.down(MouseButton::kLeft, 20, 70);
  // y = 100 is row 3, so the click is dropped and the panel stays open for another try.
  EXPECT_EQ(r.d.up(MouseButton::kLeft, 20, 100), Verdict::kSwallow);
  EXPECT_TRUE(r.panel->activated.empty());
  EXPECT_TRUE(r.open());
}

TEST(PanelRouting, EnterActivatesTheSelectedRow) {
  PanelRoad r;
  r.d.key_down(40);  // Down: row 1
  r.d.key_up(40);
  EXPECT_EQ(r.d.key_down(13), Verdict::kSwallow);
  EXPECT_THAT(r.panel->activated, ::testing::ElementsAre(1u));
  EXPECT_FALSE(r.open());
  // Enter closed the panel, but its release is still swallowed because its press was.
  EXPECT_EQ(r.d.key_up(13), Verdict::kSwallow);
}

TEST(PanelRouting, PressOutsideClosesAndIsHandledAsUsual) {
  PanelRoad r;
  // Outside the 300 by 160 list. The panel closes first, and then the same press is handled as if
  // no panel had been there.
  EXPECT_EQ(r.d.down(MouseButton::kRight, 800, 800), Verdict::kSwallow);  // starts a capture
  EXPECT_FALSE(r.open());
  EXPECT_TRUE(r.d.engine().capture.has_value());
}

TEST(PanelRouting, ShortcutKeysCloseAndPass) {
  // Ctrl, Alt, the left Windows key and the left Ctrl. They must pass, or the shortcut they begin
  // would not work. Each closes its panel, so every round needs a new one.
  for (std::uint16_t code : {17, 18, 91, 162}) {
    SCOPED_TRACE(code);
    PanelRoad r;
    EXPECT_EQ(r.d.key_down(code), Verdict::kPass);
    EXPECT_FALSE(r.open());
  }
  PanelRoad r;
  r.d.host().modifiers = {17};  // Ctrl held: Ctrl+A is a shortcut, not search text
  EXPECT_EQ(r.d.key_down(65), Verdict::kPass);
  EXPECT_FALSE(r.open());
}

TEST(PanelRouting, WheelScrollsOnlyOverTheList) {
  PanelRoad r;
  EXPECT_EQ(r.d.wheel(1), Verdict::kSwallow);
  EXPECT_EQ(r.panel->scrolled, 1);
  r.d.move(900, 900);
  // Away from the list the notch goes to the program below, and the panel stays open.
  EXPECT_EQ(r.d.wheel(1), Verdict::kPass);
  EXPECT_EQ(r.panel->scrolled, 1);
  EXPECT_TRUE(r.open());
}

TEST(PanelRouting, MovesSelectAndPass) {
  PanelRoad r;
  EXPECT_EQ(r.d.move(10, 100), Verdict::kPass);
  // y = 100 lies in row 3. The move passes all the same, since swallowing it would freeze the
  // pointer.
  EXPECT_EQ(r.panel->selected, (PanelItem{PanelItem::kRow, 3}));
  EXPECT_EQ(r.d.calls().count("show_panel"), 1u);
  EXPECT_EQ(r.d.move(12, 101), Verdict::kPass);  // same row: no redraw
  EXPECT_EQ(r.d.calls().count("show_panel"), 1u);
}

TEST(PanelRouting, ThePanelSeesInputWhilePaused) {
  PanelRoad r;
  // Pausing stops new captures, but a panel already open must stay usable with the keyboard.
  r.d.engine().paused = true;
  EXPECT_EQ(r.d.key_down(65), Verdict::kSwallow);
  EXPECT_EQ(r.panel->query, "a");
}

TEST(PanelRouting, KeysWithoutACharacterGoOn) {
  PanelRoad r;
  EXPECT_EQ(r.d.key_down(112), Verdict::kPass);  // F1
  EXPECT_TRUE(r.open());
  struct Case {
    std::uint16_t code;
    std::optional<char> c;
  };
  // Takes the ends of the digit, letter and number pad ranges and both minus keys. 47 and 91 lie
  // just outside their ranges, so a bound that is off by one shows up.
  const Case cases[] = {
      {32, ' '},          {48, '0'},           {57, '9'},          {65, 'a'},  {90, 'z'},
      {96, '0'},          {105, '9'},          {109, '-'},         {189, '-'}, {47, std::nullopt},
      {91, std::nullopt}, {106, std::nullopt}, {188, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(panel_key_char(c.code), c.c);
  }
}

}  // namespace
}  // namespace tw::engine
