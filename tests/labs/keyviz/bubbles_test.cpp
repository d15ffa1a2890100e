/*
 * Checks the picture that draw_key_labels makes from labels, settings, a clock value and a scale,
 * with no window involved. labels_of builds the input rows, and the tests read the returned
 * SceneFrame: its size, its text entries and its pixels. Since the time is passed in as an
 * argument, fading is tested at exact milliseconds without waiting.
 */
#include "labs/keyviz/bubbles.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/shell/raster/pixel.h"

namespace tw::labs {
namespace {

// Gives all rows the same updated_at, so one value sets the age of the whole frame.
KeyLabels labels_of(std::vector<std::pair<std::string, std::uint32_t>> rows,
                    std::uint64_t updated_at = 0) {
  KeyLabels labels;
  for (auto& [text, count] : rows) {
    labels.labels.push_back({.text = text, .updated_at = updated_at, .count = count});
  }
  return labels;
}

TEST(DrawKeyLabels, SizesTheImageByTheWidestBubble) {
  config::KeyvizSettings settings;
  settings.size = 1;
  const SceneFrame frame = draw_key_labels(labels_of({{"Ctrl+C", 1}}), settings, 0, 1);
  EXPECT_EQ(frame.width, 145u);  // 25 × (1.7 + 6 × 0.68) = 144.5
  EXPECT_EQ(frame.height, 45u);
  EXPECT_EQ(frame.pixels.size(), 145u * 45u);
  EXPECT_EQ(frame.static_text_count, 0u);
  ASSERT_EQ(frame.texts.size(), 1u);
  EXPECT_EQ(frame.texts[0].size, 25);
  EXPECT_EQ(frame.texts[0].x, 72);  // 144.5 / 2
  EXPECT_EQ(frame.texts[0].y, 21);  // (45 − 3) / 2
  EXPECT_EQ(frame.texts[0].colour, 0xFFFFFFu);
  // The dark bubble fills the row's middle; the 3-pixel gap below stays clear.
  const raster::Pixel middle = frame.pixels[20 * 145 + 72];
  EXPECT_EQ(raster::alpha_of(middle), 229);  // 255 × 90 %
  EXPECT_EQ(frame.pixels[44 * 145 + 72], 0u);

  // Size 0 selects font 18, and 9 is held to the same 34 as 2. The scale doubles the font before
  // the row height is rounded up: 1.8 × 36 = 64.8 gives rows of 65, and 1.8 × 68 = 122.4 gives
  // rows of 123.
  for (const auto& [size, font, row] : {std::tuple{0, 18, 33}, {2, 34, 62}, {9, 34, 62}}) {
    settings.size = static_cast<std::uint8_t>(size);
    const SceneFrame f = draw_key_labels(labels_of({{"A", 1}, {"B", 1}}), settings, 0, 2);
    EXPECT_EQ(f.texts[0].size, font * 2) << size;
    EXPECT_EQ(f.height, 2u * std::ceil(1.8 * font * 2)) << size;
    EXPECT_EQ(f.texts[1].y, f.texts[0].y + static_cast<int>(std::ceil(1.8 * font * 2))) << size;
  }
}

TEST(DrawKeyLabels, ShowsRepeatCountsAndWidensForOtherScripts) {
  config::KeyvizSettings settings;
  const SceneFrame frame = draw_key_labels(labels_of({{"Esc", 3}, {"Esc", 1}}), settings, 0, 1);
  ASSERT_EQ(frame.texts.size(), 2u);
  EXPECT_EQ(frame.texts[0].text, "Esc \u00D73");
  EXPECT_EQ(frame.texts[1].text, "Esc");
  // "×" counts as a wide character: 25 × (1.7 + 5 × 0.68 + 1) = 152.5.
  EXPECT_EQ(frame.width, 153u);
  // Two wide characters: 25 × 3.7 = 92.5, wider than the 63-pixel minimum.
  EXPECT_EQ(draw_key_labels(labels_of({{"\u4E2D\u6587", 1}}), settings, 0, 1).width, 93u);
}

TEST(DrawKeyLabels, FadesAfterTheHoldTimeTimesTheOpacity) {
  config::KeyvizSettings settings;
  settings.hold_ms = 1000;
  // After the hold of 1000 ms the fade takes 150, so 1075 is halfway: 255 × 0.5 = 127.5, cut to
  // 127. Opacity is held between 15 and 100 percent: 5 gives 255 × 0.15 = 38, and 200 fades like
  // 100.
  const struct {
    std::uint8_t opacity;
    std::uint64_t now;
    std::uint8_t alpha;
  } cases[] = {
      {100, 0, 255},  {100, 1000, 255}, {100, 1075, 127}, {100, 1150, 0},   {100, 99999, 0},
      {60, 1075, 76}, {5, 0, 38},       {5, 1075, 19},    {200, 1075, 127},
  };
  for (const auto& c : cases) {
    settings.opacity = c.opacity;
    const SceneFrame frame = draw_key_labels(labels_of({{"A", 1}}, 0), settings, c.now, 1);
    EXPECT_EQ(frame.texts[0].alpha, c.alpha) << int{c.opacity} << " @" << c.now;
  }
  // Below 200 ms the hold is 200; a label touched after now is not fading.
  settings.hold_ms = 50;
  settings.opacity = 100;
  EXPECT_EQ(draw_key_labels(labels_of({{"A", 1}}, 0), settings, 199, 1).texts[0].alpha, 255);
  // The times are unsigned, so a plain 10 − 500 would wrap to a huge age and the label would be
  // gone.
  EXPECT_EQ(draw_key_labels(labels_of({{"A", 1}}, 500), settings, 10, 1).texts[0].alpha, 255);
}

TEST(DrawKeyLabels, WithoutLabelsIsOneClearRow) {
  const SceneFrame frame = draw_key_labels({}, {}, 0, 1);
  EXPECT_EQ(frame.width, 1u);
  EXPECT_EQ(frame.height, 45u);
  EXPECT_TRUE(frame.texts.empty());
  EXPECT_EQ(frame.pixels, std::vector<raster::Pixel>(45, 0));
}

TEST(DrawKeyLabels, AlignsBubblesOnTheWindowsCorner) {
  // "A" is 63 wide (the minimum), "Ctrl+C" 144.5, so the image is 145 wide.
  const struct {
    std::string_view position;
    std::int32_t short_centre;
  } cases[] = {
      {"top_right", 113},                            // 145 − 63 + 31.5
      {"bottom_right", 113}, {"bottom_center", 72},  // 41 + 31.5
      {"follow", 31},        {"bottom_left", 31},   {"right", 113}, {"ight", 31},
  };
  config::KeyvizSettings settings;
  // Half pixels are cut, so 113.5 becomes 113. A position that names neither right nor center goes
  // left, as "ight" shows.
  for (const auto& c : cases) {
    settings.position = std::string(c.position);
    const SceneFrame frame = draw_key_labels(labels_of({{"A", 1}, {"Ctrl+C", 1}}), settings, 0, 1);
    EXPECT_EQ(frame.texts[0].x, c.short_centre) << c.position;
    // The widest bubble spans the image, so its centre is the same for each position.
    EXPECT_EQ(frame.texts[1].x, 72) << c.position;
  }
}

}  // namespace
}  // namespace tw::labs
