#include "core/shell/overlay_style/color.h"

#include <gtest/gtest.h>

namespace tw::overlay {
namespace {

TEST(OverlayColor, ParsesSixAndEightDigitsAndFallsBackOtherwise) {
  struct Case {
    std::string_view text;
    Color want;  // alpha, red, green, blue
  };
  const Case cases[] = {
      {"#3A7BFF", {255, 0x3A, 0x7B, 0xFF}},
      {"FF0000", {255, 0xFF, 0, 0}},
      {"#FF000080", {0x80, 0xFF, 0, 0}},
      {"##ff8000", {255, 0xFF, 0x80, 0}},   // every leading # is skipped
      {"+12345", {255, 0x01, 0x23, 0x45}},  // one "+" is part of the number
      {"#12345", {0x30, 0, 0, 0}},          // wrong length
      {"", {0x30, 0, 0, 0}},
      {"###", {0x30, 0, 0, 0}},
      {"GGGGGG", {255, 0, 0, 0x30}},   // not hexadecimal: the number 0x30
      {"#12 456", {255, 0, 0, 0x30}},  // a space is not a digit
      {"++1234", {255, 0, 0, 0x30}},   // a second sign is not a digit
      {"+", {0x30, 0, 0, 0}},
      {"XXXXXXXX", {0x30, 0, 0, 0}},  // eight invalid characters: 0x00000030 as RRGGBBAA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Color got = parse_color(c.text);
    EXPECT_EQ(got.alpha, c.want.alpha);
    EXPECT_EQ(got.red, c.want.red);
    EXPECT_EQ(got.green, c.want.green);
    EXPECT_EQ(got.blue, c.want.blue);
  }
}

}  // namespace
}  // namespace tw::overlay
