#include "core/shell/ocr/text.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::ocr {
namespace {

TextSegment seg(std::string text, float left, float top, float height, float width = 10) {
  return {std::move(text), left, top, left + width, top + height};
}

TEST(OcrText, AssemblesRowsByOverlap) {
  struct Case {
    const char* name;
    std::vector<TextSegment> segments;
    std::string text;
  };
  const Case cases[] = {
      {"overlap 18 of 20 joins, ordered by left",
       {seg("right", 50, 10, 20), seg("left", 0, 12, 20)},
       "left right"},
      {"overlap 9 of 20 splits", {seg("a", 50, 10, 20), seg("b", 0, 21, 20)}, "a\nb"},
      {"small beside tall", {seg("tall", 0, 0, 40), seg("small", 20, 15, 10)}, "tall small"},
      {"newer row wins",
       // Rows at 0 and 12; the third overlaps both members by more than half.
       {seg("old", 0, 0, 20), seg("new", 0, 12, 20), seg("both", 30, 13, 6)},
       "old\nnew both"},
      {"trimmed and joined by one space", {seg(" a ", 50, 0, 10), seg("b", 10, 0, 10)}, "b a"},
      {"blank pieces dropped, order kept",
       {seg("  ", 0, 0, 10), seg("x", 5, 30, 10), seg("\n", 0, 30, 10), seg("y", 0, 60, 10)},
       "x\ny"},
      {"all blank", {seg(" \n", 0, 0, 10), seg("", 0, 0, 10)}, ""},
      {"equal tops and lefts keep the back end's order",
       {seg("first", 0, 0, 10), seg("second", 0, 0, 10)},
       "first second"},
      {"NaN top sorts last and a NaN edge yields to the other",
       {TextSegment{"late", 0, std::nanf(""), 10, 10}, seg("early", 0, 0, 10)},
       "early late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(assemble_text(c.segments), c.text);
  }
}

TEST(OcrText, PreviewFoldsSpaceAndCutsAtTheLimit) {
  const std::string forty(40, 'x');
  struct Case {
    std::string text;
    std::size_t limit;
    std::string preview;
  };
  const Case cases[] = {
      {forty, 40, forty},
      {forty + "y", 40, forty + "…"},
      {"  a\n\nb \t c  ", 40, "a b c"},
      {"你好世界再见", 4, "你好世界…"},
      {"ab cd", 2, "ab…"},  // the space would be the third character
      {"ab cd", 3, "ab …"},
      {"", 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(preview_text(c.text, c.limit), c.preview);
  }
}

TEST(OcrText, JoinsWordsWithSpacesOnlyBetweenNonCjk) {
  struct Case {
    std::vector<std::string> words;
    std::string text;
  };
  const Case cases[] = {
      {{"Hello", "World"}, "Hello World"},
      {{"你好", "世界"}, "你好世界"},
      {{"abc", "你好", "def"}, "abc你好def"},
      {{" a ", "  ", "", "b"}, "a b"},
      {{"１２", "x"}, "１２x"},  // full-width forms count as CJK
      {{"𠀀", "x"}, "𠀀x"},      // so does the supplementary ideograph plane
      {{"é", "ü"}, "é ü"},
      {{" ", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<OcrWord> words;
    for (const auto& w : c.words) words.push_back({w, 0, 0, 1, 1});
    EXPECT_EQ(join_words(words), c.text);
  }
}

TEST(OcrText, UnionBoxSpansTheWordsAndIgnoresNaN) {
  EXPECT_FALSE(union_box({}).has_value());
  const std::vector<OcrWord> words = {
      {"a", 20, 40, 60, 30}, {"b", 100, 35, 10, 10}, {"c", std::nanf(""), 50, 5, 50}};
  const auto box = union_box(words);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->left, 20);
  EXPECT_EQ(box->top, 35);
  EXPECT_EQ(box->right, 110);
  EXPECT_EQ(box->bottom, 100);
}

}  // namespace
}  // namespace tw::ocr
