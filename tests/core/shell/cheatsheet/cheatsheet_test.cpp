/*
 * Checks how scopes of bindings become the groups of a cheatsheet, and how one entry is then shown
 * as a name, a trigger label or a small drawing. Scopes are passed in order of precedence, so a
 * pattern claimed by an earlier one hides the same pattern further on. The helpers build config
 * values by hand, and expected words are looked up as translations, so the tests do not depend on
 * the wording of one language.
 */
#include "core/shell/cheatsheet/cheatsheet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"

namespace tw::cheatsheet {
namespace {

using config::Step;

std::string text(std::string_view key) {
  // A key with no translation yields the key itself.
  return std::string(i18n::lookup_text(key).value_or(key));
}

Step press_mouse(config::MouseButton b) {
  return config::PressStep{config::MouseKey{b}};
}
Step press_key(std::uint16_t code) {
  return config::PressStep{config::KeyboardKey{code}};
}
// Points are a flat list of x, y pairs with y growing downwards: {0, 0, 0, 50} is one stroke down.
Step trace(std::vector<std::int32_t> points) {
  return config::TraceStep{std::move(points)};
}

// Shared by several bindings so that their patterns collide.
const std::vector<Step> kRightDown = {press_mouse(config::MouseButton::kRight),
                                      trace({0, 0, 0, 50})};

config::Action preset(std::string id) {
  return config::Preset{std::move(id), {}};
}

// The default action is an ordinary preset that gets listed; a test passes its own action only
// when the action matters.
config::Binding binding(std::string name, std::vector<Step> pattern,
                        config::Action action = preset("window.minimize")) {
  config::Binding b;
  b.name = std::move(name);
  b.pattern = std::move(pattern);
  b.action = std::move(action);
  return b;
}

config::Scope scope(config::ScopeKind kind, std::vector<config::Binding> bindings,
                    std::string name = {}) {
  config::Scope s;
  s.kind = kind;
  s.name = std::move(name);
  s.bindings = std::move(bindings);
  return s;
}

std::vector<std::string> names(const CheatsheetGroup& group) {
  std::vector<std::string> out;
  for (const CheatsheetEntry& e : group.entries) out.push_back(e.name);
  return out;
}

TEST(CheatsheetGroups, EarlierScopeShadowsLaterOnesButNotItself) {
  config::Binding left =
      binding("left", {press_mouse(config::MouseButton::kRight), trace({0, 0, -50, 0})});
  const config::Scope app = scope(config::ScopeKind::kApp, {binding("app down", kRightDown),
                                                            binding("app down 2", kRightDown)});
  const config::Scope global =
      scope(config::ScopeKind::kGlobal, {binding("global down", kRightDown), left});
  // Both app bindings stay although their patterns are equal, since a scope does not shadow
  // itself. The global one with that pattern is dropped, and left, which has no rival, keeps the
  // shared group alive.
  const std::vector<CheatsheetGroup> groups = build_cheatsheet_groups({&app, &global});
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<OwnGroup>(groups[0].label));
  EXPECT_EQ(names(groups[0]), (std::vector<std::string>{"app down", "app down 2"}));
  EXPECT_TRUE(std::holds_alternative<SharedGroup>(groups[1].label));
  EXPECT_EQ(names(groups[1]), (std::vector<std::string>{"left"}));
}

TEST(CheatsheetGroups, SkippedBindingsShadowButDisabledOnesDoNot) {
  config::Binding disabled = binding("off", kRightDown);
  disabled.disabled = true;
  config::Binding draft = binding("draft", {press_mouse(config::MouseButton::kMiddle)});
  draft.draft = true;
  config::Menu menu;
  config::Menu inner;
  inner.items.push_back({"list", preset("tracewhirl.cheatsheet")});
  // The item stores a copy of inner, so inner must be filled before this line.
  menu.items.push_back({"more", inner});
  const std::vector<Step> menu_pattern = {press_mouse(config::MouseButton::kX1)};
  const config::Scope app =
      scope(config::ScopeKind::kApp, {disabled, draft, binding("menu", menu_pattern, menu)});
  const config::Scope group =
      scope(config::ScopeKind::kGroup,
            {binding("down", kRightDown), binding("hidden", menu_pattern)}, "Editors");
  // The disabled binding leaves its pattern free, so down is listed. The menu, whose nested item
  // runs tracewhirl.cheatsheet, is not listed itself, yet its pattern still hides hidden. With
  // draft left out too, the app scope has no entries and gives no group.
  const std::vector<CheatsheetGroup> groups = build_cheatsheet_groups({&app, &group});
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].label, GroupLabel{NamedGroup{"Editors"}});
  EXPECT_EQ(names(groups[0]), (std::vector<std::string>{"down"}));
}

TEST(CheatsheetGroups, OnlyDisabledOrDraftBindingsGiveNoGroup) {
  config::Binding off = binding("off", kRightDown);
  off.disabled = true;
  config::Binding draft = binding("draft", kRightDown);
  draft.draft = true;
  const config::Scope global = scope(config::ScopeKind::kGlobal, {off, draft});
  EXPECT_TRUE(build_cheatsheet_groups({&global}).empty());
}

TEST(TriggerLabel, StepsInWordsWithHeldModifiersFirst) {
  using config::MouseButton;
  struct Case {
    std::vector<Step> pattern;
    std::optional<std::string> label;
  };
  // A shape or edge step takes away the whole label, even after a button, and so does an empty
  // pattern. A key code without a name of its own, such as 200, still gets a label that carries
  // the number.
  const Case cases[] = {
      {{press_mouse(MouseButton::kRight), press_key(17), trace({0, 0, 50, 0, 50, 50, 0, 100})},
       text("key.ctrl") + " " + text("button.right") + " →↓↙"},
      // Modifiers count only right after the button.
      {{press_key(17), press_mouse(MouseButton::kLeft)},
       text("key.ctrl") + " " + text("button.left")},
      {{press_mouse(MouseButton::kX2), config::PressStep{config::WheelKey{-1}},
        config::LongPressStep{}},
       text("button.x2") + " " + text("key.wheel_up") + " " + text("key.long_press")},
      {{press_key(65), press_key(55), press_key(123), press_key(99)},
       "A 7 F12 " + i18n::translate("key.numpad", {{"n", "3"}})},
      {{press_key(200)}, i18n::translate("key.vk", {{"vk", "200"}})},
      {{press_mouse(MouseButton::kRight), config::ShapeStep{}}, std::nullopt},
      {{config::EdgeStep{200}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(trigger_label(c.pattern), c.label);
}

TEST(TraceArrows, OneArrowPerMoveAndNoneForStandingStill) {
  // The moves are (50, 0), (0, 50) and (-50, 50), one arrow each. In the next case the repeated
  // first point adds nothing, and the uneven move (-50, 100) still reads as ↙.
  EXPECT_EQ(trace_arrows(std::vector<std::int32_t>{0, 0, 50, 0, 50, 50, 0, 100}), "→↓↙");
  EXPECT_EQ(trace_arrows(std::vector<std::int32_t>{0, 0, 0, 0, -50, -50, 0, -100, -50, 0, 0, -50}),
            "↖↗↙↗");
  // Three values hold only one whole point, so there is no move to draw.
  EXPECT_EQ(trace_arrows(std::vector<std::int32_t>{0, 0, 50}), "");
}

TEST(EntryDisplayName, NameThenTriggerLabelThenDrawShape) {
  EXPECT_EQ(entry_display_name({"Close", kRightDown, {}}), "Close");
  EXPECT_EQ(entry_display_name({"", kRightDown, {}}), text("button.right") + " ↓");
  // A shape step has no trigger label, which leaves the general text as the last resort.
  EXPECT_EQ(entry_display_name({"", {config::ShapeStep{}}, {}}), text("ui.pattern.draw_shape"));
}

TEST(EntryGlyph, TraceIsCentredInTheSquareAndReversalsSplit) {
  // A horizontal back-and-forth: the return leg is shifted sideways.
  const auto glyph = entry_glyph({{trace({0, 0, 100, 0, 0, 0})}}, 40, 4);
  const auto* line = std::get_if<GlyphLine>(&glyph);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->is_trace);
  const float shift = 0.09f * 40;
  // The inner square is 40 - 2 * 4 = 32 wide, so the 100 units run from x 4 to 36, centred at y
  // 20. The turning point appears twice, once per leg, and only the return leg moves, by 3.6. The
  // first leg stays centred because the shift does not take part in the centring.
  const std::vector<GlyphPoint> expected = {{4, 20}, {36, 20}, {36, 20 + shift}, {4, 20 + shift}};
  ASSERT_EQ(line->points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(line->points[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(line->points[i].y, expected[i].y) << i;
  }
}

TEST(EntryGlyph, ShapeWhenNoTraceThenTrimmedLabel) {
  // The longer side fills the inner square: 1000 units become 20 - 2 * 2 = 16, and 500 become 8 by
  // the same factor. The top is then (20 - 8) / 2 = 6 and the right edge 2 + 16 = 18.
  const auto shape = entry_glyph({{config::ShapeStep{{{0, 0, 1000, 500}}}}}, 20, 2);
  const auto* line = std::get_if<GlyphLine>(&shape);
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->is_trace);
  ASSERT_EQ(line->points.size(), 2u);
  EXPECT_FLOAT_EQ(line->points[0].y, 6);  // 16 wide, 8 high, centred
  EXPECT_FLOAT_EQ(line->points[1].x, 18);

  // A single trace point is no line.
  const auto label = entry_glyph({{press_mouse(config::MouseButton::kLeft), trace({0, 0})}}, 20, 2);
  // The lone point adds no arrow to the label either, and no trailing space is left behind.
  EXPECT_EQ(std::get<std::string>(label), text("button.left"));
  // With no strokes and no trigger label the glyph is empty; the draw-shape text belongs to the
  // display name alone.
  EXPECT_EQ(std::get<std::string>(entry_glyph({{config::ShapeStep{}}}, 20, 2)), "");
}

}  // namespace
}  // namespace tw::cheatsheet
