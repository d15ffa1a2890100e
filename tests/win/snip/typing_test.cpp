#include "win/snip/typing.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/os/keys/virtual_keys.h"
#include "platform/clipboard/clipboard.h"
#include "platform/sim/desktop.h"
#include "platform/sim/logs.h"
#include "platform/window/window.h"
#include "win/snip/edit.h"

namespace tw::win {
namespace {

using snip::Mark;
using snip::MarkKind;
using snip::SnipMode;
using ::testing::Contains;
using ::testing::ElementsAre;

// A 400 × 300 screen with a selection and a text box being typed in it.
class SnipTyping : public ::testing::Test {
 protected:
  SnipTyping() {
    state_.virtual_screen = {-100, 0, 400, 300};
    state_.screen_pixels.assign(400 * 300, 0xFF203040);
    state_.back_buffer.assign(state_.screen_pixels.size(), 0);
    state_.monitors = {{state_.virtual_screen, 1.0}};
    state_.window = *platform::create_window(
        {.class_name = "TracewhirlSnip", .rect = {-100, 0, 300, 300}, .visible = true});
    state_.selection = snip::Rect{0, 50, 200, 150};
    state_.interaction.mode = SnipMode::kEditing;
    state_.base_image = crop_region(state_.screen_pixels, 400, {100, 50, 200, 150});
    rebuild_canvas(state_);
  }
  void start(std::string text, std::optional<std::size_t> editing = std::nullopt) {
    state_.live_mark = Mark{{{20, 60}}, std::move(text), 0, 0xFF0000, MarkKind::kText};
    state_.editing_index = editing;
    begin_typing(state_);
  }
  void type(std::u16string_view units) {
    for (const char16_t u : units) on_char(state_, u);
  }
  const std::string& text() const { return state_.live_mark->text; }

  platform::sim::Desktop sim_;
  SnipState state_;
};

TEST_F(SnipTyping, CharactersJoinTheirHalvesAndBackspaceTakesWholeCharacters) {
  start("");
  type(u"\xD83D\xDE00");  // 😀 as two units
  EXPECT_EQ(text(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(state_.caret, 4u);
  type(u"\b");
  EXPECT_EQ(text(), "");
  type(u"\xDC00");  // a lone low half
  type(
      u"\xD83D"
      u"a");  // a high half, then a letter
  EXPECT_EQ(text(), "a");
  type(
      u"\r"
      u"b");
  EXPECT_EQ(text(), "a\nb");
  // The live text is drawn into the working canvas as it is typed.
  EXPECT_NE(state_.working_canvas, state_.committed_canvas);
  // The input method follows the caret, in client coordinates.
  const auto ime = sim_.logs().ime;
  ASSERT_FALSE(ime.empty());
  EXPECT_EQ(ime.front().call, platform::sim::ImeCall::kAttach);
  const auto geometry = caret_geometry(state_);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_EQ(ime.back().call, platform::sim::ImeCall::kPlace);
  EXPECT_EQ(ime.back().composition, (platform::PointI{geometry->caret.x + 100, geometry->caret.y}));
  EXPECT_EQ(ime.back().candidates.y, geometry->caret.y + geometry->caret_height);
}

TEST_F(SnipTyping, EditingKeysMoveTheCaretByCharacterAndLine) {
  start("ab\ncd");
  state_.caret = 4;  // after c
  on_typing_key(state_, vk::kHome, false);
  EXPECT_EQ(state_.caret, 3u);
  on_typing_key(state_, vk::kEnd, false);
  EXPECT_EQ(state_.caret, 5u);
  state_.caret = 0;
  on_typing_key(state_, vk::kEnd, false);
  EXPECT_EQ(state_.caret, 2u);
  on_typing_key(state_, vk::kUp, false);  // already on the first line
  EXPECT_EQ(state_.caret, 2u);
  on_typing_key(state_, vk::kDown, false);
  EXPECT_EQ(state_.caret, 5u);
  state_.caret = 1;
  on_typing_key(state_, vk::kDelete, false);
  EXPECT_EQ(text(), "a\ncd");

  // The box is 2 pixels around the layout; the caret stands on its stop.
  const auto layout = live_text_layout(state_);
  ASSERT_NE(layout, nullptr);
  const auto geometry = caret_geometry(state_);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_EQ(geometry->box, (snip::Rect{18, 58, static_cast<std::int32_t>(layout->width) + 4,
                                       static_cast<std::int32_t>(layout->height) + 4}));
  EXPECT_EQ(geometry->caret, (snip::Point{20 + layout->lines[0][1].x, 60}));
  EXPECT_EQ(geometry->caret_height, layout->line_height);
  // A click on the second line puts the caret there.
  caret_from_point(state_, {20 + layout->lines[1].back().x + 50, 60 + layout->line_height});
  EXPECT_EQ(state_.caret, 4u);
}

TEST_F(SnipTyping, PasteIsCleanedAndCtrlIsNeeded) {
  start("");
  platform::set_clipboard_text("a\r\nb\rc\td\x01");
  on_typing_key(state_, vk::kV, false);
  EXPECT_EQ(text(), "");
  on_typing_key(state_, vk::kV, true);
  EXPECT_EQ(text(), "a\nb\nc    d");
  EXPECT_EQ(state_.caret, text().size());
  EXPECT_EQ(live_text_layout(state_)->lines.size(), 3u);
}

TEST_F(SnipTyping, CommittingKeepsOnlyTextThatIsNotBlank) {
  start("");
  type(u"  ");
  type(u"\x1B");  // Esc commits
  EXPECT_EQ(state_.interaction.mode, SnipMode::kEditing);
  EXPECT_TRUE(state_.document.marks.empty());
  EXPECT_TRUE(state_.document.undo.empty());
  EXPECT_EQ(sim_.logs().ime.back().call, platform::sim::ImeCall::kDetach);

  start("");
  type(u"hi");
  commit_text(state_);
  ASSERT_EQ(state_.document.marks.size(), 1u);
  EXPECT_EQ(state_.document.marks[0].text, "hi");

  // Opened again, emptied and committed: the mark goes, with history.
  start("hi", 0);
  state_.caret = 2;
  type(u"\b\b\x1B");
  EXPECT_TRUE(state_.document.marks.empty());
  EXPECT_EQ(state_.document.undo.size(), 2u);
  EXPECT_FALSE(state_.editing_index.has_value());
  EXPECT_FALSE(state_.live_mark.has_value());
  // Characters outside the typing mode do nothing.
  type(u"x");
  EXPECT_FALSE(state_.live_mark.has_value());
}

// The text is laid out in the interface language's face, medium weight, at
// the size of its level.
TEST_F(SnipTyping, TheTextAsksForTheLanguagesFaceInMediumWeight) {
  const i18n::Language before = i18n::active_language();
  struct Row {
    i18n::Language language;
    std::string face;
  };
  for (const Row& row : {Row{i18n::Language::kJaJp, "Yu Gothic UI"},
                         Row{i18n::Language::kZhTw, "Microsoft JhengHei UI"},
                         Row{i18n::Language::kDeDe, "Segoe UI"}}) {
    SCOPED_TRACE(row.face);
    i18n::set_active_language(row.language);
    sim_.clear_logs();
    start("probe " + row.face);  // a text this thread has no layout of yet
    state_.live_mark->size_level = 2;
    type(u"!");
    EXPECT_THAT(sim_.logs().fonts,
                Contains(platform::sim::FontRequest{row.face, 28, platform::FontWeight::kMedium}));
  }
  i18n::set_active_language(before);
}

}  // namespace
}  // namespace tw::win
