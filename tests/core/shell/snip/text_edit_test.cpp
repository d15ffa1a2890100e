#include "core/shell/snip/text_edit.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::snip {
namespace {

// Types the UTF-16 units as character messages do.
std::string typed(std::u16string_view units, std::size_t& caret, std::string text = {}) {
  SurrogateJoin join;
  for (const char16_t u : units) {
    if (const auto c = join.take(u)) type_char(caret, text, *c);
  }
  return text;
}

TEST(SnipTextEdit, SurrogatesJoinAndLoneHalvesDrop) {
  std::size_t caret = 0;
  // An emoji as two units is one four-byte character; Backspace takes all four.
  std::string text = typed(u"\xD83D\xDE00", caret);
  EXPECT_EQ(text, "\xF0\x9F\x98\x80");
  EXPECT_EQ(caret, 4u);
  EXPECT_TRUE(type_char(caret, text, 8));
  EXPECT_EQ(text, "");
  EXPECT_EQ(caret, 0u);

  caret = 0;
  EXPECT_EQ(typed(u"\xDE00", caret), "");  // a lone low half
  EXPECT_EQ(typed(u"\xD83D"
                  u"a",
                  caret = 0),
            "a");                                          // a high half, then a
  EXPECT_EQ(typed(u"\xD83D\xD83D\xDE00", caret = 0), "");  // a high half while one waits
}

TEST(SnipTextEdit, TypingControlsAndDeleting) {
  std::size_t caret = 0;
  std::string text;
  for (const char32_t c : {U'a', U'\r', U'b', U'\x01', U'\x7F', U'\x85', U'\t', U'é'}) {
    type_char(caret, text, c);
  }
  EXPECT_EQ(text, "a\nbé");
  EXPECT_EQ(caret, text.size());
  std::size_t start = 0;
  EXPECT_FALSE(delete_backward(start, text));
  std::size_t end = text.size();
  EXPECT_FALSE(delete_forward(end, text));
  // A caret inside a character counts from its start.
  std::size_t inside = text.size() - 1;
  EXPECT_TRUE(delete_forward(inside, text));
  EXPECT_EQ(text, "a\nb");
  EXPECT_EQ(inside, 3u);
}

TEST(SnipTextEdit, PasteCleansLineBreaksTabsAndControls) {
  std::size_t caret = 1;
  std::string text = "[]";
  EXPECT_TRUE(paste_text(caret, text, "a\r\nb\rc\td\x01\xC2\x85!"));
  EXPECT_EQ(text, "[a\nb\nc    d!]");
  EXPECT_EQ(caret, text.size() - 1);
  EXPECT_FALSE(paste_text(caret, text, "\x01\x02"));
}

TEST(SnipTextEdit, CaretMovesByCharacterAndLine) {
  const std::string text = "ab\ncd";
  struct Case {
    std::size_t from;
    CaretMove move;
    std::size_t to;
  };
  const Case cases[] = {
      {4, CaretMove::kLineStart, 3}, {4, CaretMove::kLineEnd, 5}, {1, CaretMove::kLineEnd, 2},
      {2, CaretMove::kLineStart, 0}, {0, CaretMove::kLeft, 0},    {5, CaretMove::kRight, 5},
      {2, CaretMove::kRight, 3},
  };
  for (const Case& c : cases) {
    std::size_t caret = c.from;
    move_caret(caret, text, c.move);
    EXPECT_EQ(caret, c.to) << c.from << " " << static_cast<int>(c.move);
  }
  const std::string wide = "é😀";
  std::size_t caret = wide.size();
  EXPECT_TRUE(move_caret(caret, wide, CaretMove::kLeft));
  EXPECT_EQ(caret, 2u);
  caret = 3;  // inside the emoji: its start
  EXPECT_TRUE(move_caret(caret, wide, CaretMove::kRight));
  EXPECT_EQ(caret, 6u);
  EXPECT_EQ(caret_boundary(wide, 99), 6u);
  EXPECT_EQ(caret_boundary(wide, 1), 0u);
}

// "long line\nab": 10 px a character from a pad of 2, lines 20 px.
TextLayout two_lines() {
  TextLayout layout;
  layout.line_height = 20;
  std::vector<CaretStop> first;
  for (std::uint64_t i = 0; i <= 9; ++i)
    first.push_back({i, 2 + 10 * static_cast<std::int32_t>(i)});
  layout.lines = {first, {{10, 2}, {11, 12}, {12, 22}}};
  return layout;
}

TEST(SnipTextEdit, CaretBetweenLines) {
  const std::string text = "long line\nab";
  const TextLayout layout = two_lines();
  // Down from the end of the long line lands at the end of the short one.
  EXPECT_EQ(caret_line_move(layout, text, 9, 1), 12u);
  EXPECT_EQ(caret_line_move(layout, text, 4, -1), 4u);  // no line above
  EXPECT_EQ(caret_line_move(layout, text, 11, -1), 1u);
  EXPECT_EQ(caret_line_move(layout, text, 12, 1), 12u);
  // A tie between two stops takes the earlier.
  EXPECT_EQ(caret_at_point(layout, text, {0, 0}, {7, 0}), 0u);
  EXPECT_EQ(caret_place(layout, 11), (CaretPlace{1, 12}));
  EXPECT_EQ(caret_place(layout, 99), (CaretPlace{1, 22}));

  const Point anchor{100, 50};
  EXPECT_EQ(caret_at_point(layout, text, anchor, {125, 40}), 2u);   // above: the first line
  EXPECT_EQ(caret_at_point(layout, text, anchor, {113, 75}), 11u);  // second line
  EXPECT_EQ(caret_at_point(layout, text, anchor, {500, 500}), 12u);
}

}  // namespace
}  // namespace tw::snip
