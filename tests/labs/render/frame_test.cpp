/*
 * Checks the conversions that fill a scene frame: hex text to a colour number, text size and
 * position to whole numbers, and RGBA bytes to pixel words. Bad or extreme input gives a fixed
 * result, such as 0, a dropped text or a clamped value, and the tables list the borderline cases.
 */
#include "labs/render/frame.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

TEST(ParseHexColour, ReadsDigitsAfterAnyHashesAndRefusesTheRest) {
  // One plus sign is allowed after the hashes, but digits must follow. Eight digits fill the 32
  // bits; a ninth gives 0 and not a cut-off number. Refused text and black both read as 0.
  const struct {
    std::string_view text;
    std::uint32_t want;
  } cases[] = {
      {"#ffab57", 0xFFAB57},
      {"##12", 0x12},
      {"ffffffff", 0xFFFFFFFF},
      {"+1a", 0x1A},
      {"#FFAB57", 0xFFAB57},
      {"", 0},
      {"#", 0},
      {"#xyz", 0},
      {"123456789", 0},
      {"#12 ", 0},
      {"0x12", 0},
      {"+", 0},
      {"-1", 0},
      {"#+-1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_hex_colour(c.text), c.want) << c.text;
}

TEST(PushText, DropsWhatIsTooSmallToRead) {
  // A single character may be smaller than a longer text: 3.3 is enough for "a", while "ab" is
  // dropped at 4. The limit applies before rounding, since 3.2 and 3.3 both round to 3.
  const struct {
    std::string_view text;
    double size;
    bool kept;
    std::int32_t rounded;
  } cases[] = {
      {"ab", 4, false, 0},           {"a", 3.3, true, 3},
      {"a", 3.2, false, 0},          {"ab", 4.5, true, 5},
      {"\xC3\xA9", 3.3, true, 3},  // one character in two bytes
      {"", 3.3, false, 0},           {"ab", std::nan(""), false, 0},
      {"a", std::nan(""), false, 0},
  };
  for (const auto& c : cases) {
    SceneFrame frame;
    push_text(frame, c.text, 1, 2, c.size, 0x123456, 200);
    ASSERT_EQ(frame.texts.size(), c.kept ? 1u : 0u) << c.text << " " << c.size;
    if (c.kept) {
      EXPECT_EQ(frame.texts[0].size, c.rounded);
    }
  }
}

TEST(PushText, TruncatesAndSaturatesThePosition) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  SceneFrame frame;
  // Positions lose their fraction towards zero, so -7.9 becomes -7, while the size is rounded,
  // 14.5 to 15.
  push_text(frame, "K", 12.9, -7.9, 14.5, 0xFFAB57, 255);
  // Converting NaN or a number too large for the integer type is undefined in C++, so these values
  // must be caught first. Zero opacity does not drop the text.
  push_text(frame, "K", std::nan(""), 1e12, 1e12, 0, 0);
  push_text(frame, "K", -1e12, std::numeric_limits<double>::infinity(), 5, 0, 0);
  ASSERT_EQ(frame.texts.size(), 3u);
  EXPECT_EQ(frame.texts[0], (SceneText{"K", 12, -7, 15, 0xFFAB57, 255}));
  EXPECT_EQ(frame.texts[1].x, 0);
  EXPECT_EQ(frame.texts[1].y, kMax);
  EXPECT_EQ(frame.texts[1].size, kMax);
  EXPECT_EQ(frame.texts[2].x, kMin);
  EXPECT_EQ(frame.texts[2].y, kMax);
}

TEST(ToWindowPixels, RewritesRgbaBytesAsWordsForTheRowsAsked) {
  SceneFrame frame;
  // The 7 marks pixels that a call must leave alone.
  frame.pixels.assign(4, 7);
  frame.width = frame.height = 2;
  const std::vector<std::uint8_t> rgba = {0x11, 0x22, 0x33, 0x44, 1, 2, 3, 4,
                                          9,    9,    9,    9,    9, 9, 9, 9};
  to_window_pixels(frame, rgba, 1);
  // The alpha byte moves from last place to the top of the word, and the colour bytes are not
  // scaled by it.
  EXPECT_EQ(frame.pixels, (std::vector<raster::Pixel>{0x44112233, 0x04010203, 7, 7}));

  // More rows than the frame has, and bytes for only three pixels.
  to_window_pixels(frame, std::span(rgba).first(12), 9);
  // The shorter side sets the limit: twelve bytes fill three pixels, and the fourth keeps its 7.
  EXPECT_EQ(frame.pixels, (std::vector<raster::Pixel>{0x44112233, 0x04010203, 0x09090909, 7}));
}

}  // namespace
}  // namespace tw::labs
