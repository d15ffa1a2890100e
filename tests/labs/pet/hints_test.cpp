/*
 * Checks how gesture bindings become a table of hints, with a name and one arrow per stroke of the
 * trace, and how an action is looked up in that table. The helpers build a one-scope config,
 * build_gesture_hints fills the table from it, and the tests read the rows back as text or as raw
 * slots. The last test covers the table that belongs to the running thread.
 */
#include "labs/pet/hints.h"

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"

namespace tw::labs {
namespace {

using config::Binding;
using config::Config;

config::Action shell(std::string script) {
  return config::Shell{.script = std::move(script)};
}

// The points are a flat list of x and y in turn, so {0, 0, 50, 0} is one stroke to the right.
Binding trace_binding(std::string name, std::vector<std::int32_t> points, config::Action action) {
  Binding b;
  b.name = std::move(name);
  b.pattern = {config::TraceStep{.points = std::move(points)}};
  b.action = std::move(action);
  return b;
}

Config one_scope(std::vector<Binding> bindings) {
  Config c;
  c.scopes.push_back(config::Scope{});
  c.scopes[0].bindings = std::move(bindings);
  return c;
}

TEST(GestureHints, ATraceBindingGetsItsNameAndArrows) {
  HintTable table;
  // From (50, 0) to (0, 0) is a stroke left, then to (0, 50) a stroke down, as y grows downwards.
  build_gesture_hints(table, one_scope({trace_binding("Back", {50, 0, 0, 0, 0, 50}, shell("a"))}));
  ASSERT_EQ(table.size(), 1u);
  ASSERT_TRUE(table[0].hint);
  EXPECT_EQ(hint_name_text(*table[0].hint), "Back");
  EXPECT_EQ(hint_glyph_text(*table[0].hint), "←↓");
  // Slots after the text hold zero, which marks where a short name ends.
  EXPECT_EQ(table[0].hint->name[4], 0u);
}

TEST(GestureHints, LabelsAreCutAtSlotsAndHiddenLabelsStayEmpty) {
  HintTable table;
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += static_cast<char>('a' + i % 26);
  Binding hidden = trace_binding("Secret", {0, 0, 50, 0}, shell("b"));
  // Hiding the label empties the name but keeps the arrows.
  hidden.hide_label = true;
  Binding keyed = trace_binding("raw", {0, 0, 50, 0}, shell("c"));
  // A key that the translations know replaces the plain name; an unknown key leaves the name as it
  // is.
  keyed.name_key = "labs.cats";
  Binding unknown_key = trace_binding("plain", {0, 0, 50, 0}, shell("d"));
  unknown_key.name_key = "no.such.key";
  build_gesture_hints(
      table, one_scope({trace_binding(forty, {0, 0, 50, 0}, shell("a")), hidden, keyed, unknown_key,
                        trace_binding("😀x", {0, 0, 50, 0}, shell("e"))}));
  ASSERT_EQ(table.size(), 5u);
  // A name has room for 32 characters, so the last eight are dropped.
  EXPECT_EQ(hint_name_text(*table[0].hint), forty.substr(0, 32));
  EXPECT_EQ(hint_name_text(*table[1].hint), "");
  EXPECT_EQ(hint_glyph_text(*table[1].hint), "→");
  EXPECT_EQ(hint_name_text(*table[2].hint), std::string(*i18n::lookup_text("labs.cats")));
  EXPECT_EQ(hint_name_text(*table[3].hint), "plain");
  // A slot holds a whole code point, so the emoji takes one slot despite its four UTF-8 bytes.
  EXPECT_EQ(table[4].hint->name[0], U'😀');
  EXPECT_EQ(table[4].hint->name[1], U'x');
}

TEST(GestureHints, ATraceGivesAtMost16StepsAndExtremePointsSaturate) {
  std::vector<std::int32_t> zigzag;
  // Twenty points make 19 strokes, going down and up in turn, so three of them must be cut.
  for (int i = 0; i < 20; ++i) zigzag.insert(zigzag.end(), {i * 50, (i % 2) * 50});
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  HintTable table;
  // The second trace spans the whole 32-bit range on both axes. Its differences do not fit in 32
  // bits, and wrapping would turn the arrow round.
  build_gesture_hints(table, one_scope({trace_binding("z", zigzag, shell("a")),
                                        trace_binding("x", {kMin, kMax, kMax, kMin}, shell("b"))}));
  // Reading the raw slots, not the text, also proves that no zero slots follow the sixteen arrows.
  std::u32string glyph;
  for (char32_t c : table[0].hint->glyph) glyph += c;
  EXPECT_EQ(glyph, U"↘↗↘↗↘↗↘↗↘↗↘↗↘↗↘↗");
  EXPECT_EQ(hint_glyph_text(*table[1].hint), "↗");
}

TEST(GestureHints, BindingsWithoutATraceHaveNoHintButCountForUniqueness) {
  Binding shape;
  shape.name = "circle";
  shape.pattern = {config::ShapeStep{}};
  shape.action = shell("same");
  Binding off = trace_binding("off", {0, 0, 50, 0}, shell("off"));
  off.disabled = true;
  Binding draft = trace_binding("draft", {0, 0, 50, 0}, shell("draft"));
  draft.draft = true;
  Config config = one_scope({shape, off, draft, trace_binding("one", {0, 0, 0, 50}, shell("one"))});
  config.scopes.push_back(config::Scope{});
  config.scopes[1].bindings = {trace_binding("same", {0, 0, 50, 0}, shell("same"))};

  HintTable table;
  build_gesture_hints(table, config);
  // Five bindings give three rows: the disabled one and the draft are left out, while the shape
  // keeps a row without a hint. That row makes the action "same" ambiguous, even across scopes.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_FALSE(table[0].hint);
  EXPECT_EQ(unique_hint(table, shell("same")), std::nullopt);  // two bindings share it
  EXPECT_EQ(unique_hint(table, shell("off")), std::nullopt);
  EXPECT_EQ(unique_hint(table, shell("draft")), std::nullopt);
  ASSERT_TRUE(unique_hint(table, shell("one")));
  EXPECT_EQ(hint_glyph_text(*unique_hint(table, shell("one"))), "↓");
}

TEST(GestureHints, TheEngineTableIsPerThread) {
  engine_hint_table().push_back({.action = shell("x"), .hint = std::nullopt});
  // Starts at a value other than the expected 0, so the check passes only if the thread has really
  // written its size.
  std::size_t seen_elsewhere = 99;
  std::thread([&seen_elsewhere] { seen_elsewhere = engine_hint_table().size(); }).join();
  EXPECT_EQ(seen_elsewhere, 0u);
  // The table outlives this test on the main thread, so the row must go before other tests use it.
  engine_hint_table().clear();
}

}  // namespace
}  // namespace tw::labs
