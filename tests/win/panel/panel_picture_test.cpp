#include "win/panel/panel_picture.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::win {
namespace {

using tw::testing::IsOk;
using tw::testing::IsOkAnd;

cheatsheet::CheatsheetGroup numbered(cheatsheet::GroupLabel label, int count) {
  cheatsheet::CheatsheetGroup g;
  g.label = std::move(label);
  for (int i = 0; i < count; ++i) g.entries.push_back({"Row " + std::to_string(i), {}, {}});
  return g;
}

TEST(PanelPicture, LongTextsEndInAnEllipsisOfWholeCharacters) {
  platform::FontCache fonts(platform::FontSource::kBoxGlyphs);
  auto font = fonts.font("Segoe UI", 10);  // every character 6 px
  ASSERT_THAT(font, IsOk());
  struct Case {
    std::string text;
    std::int32_t width;
    std::string fitted;
  };
  const Case cases[] = {
      {"abcde", 30, "abcde"},
      {"abcdefghij", 30, "abcd\xE2\x80\xA6"},
      {"abcdefghij", 29, "abc\xE2\x80\xA6"},
      // Two-byte and three-byte characters are never split.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 18, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE7\xAC\xA6", 13, "\xE4\xB8\xAD\xE2\x80\xA6"},
      {"abcdefghij", 3, "\xE2\x80\xA6"},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(fit_text(**font, c.text, c.width), IsOkAnd(::testing::Eq(c.fitted))) << c.width;
  }
}

// A 40 × 20 picture, transparent, and one white-on-nothing run in it.
labs::CheatsheetImage one_run(labs::PanelText run) {
  labs::CheatsheetImage image;
  image.width = 40;
  image.height = 20;
  image.pixels.assign(40 * 20, 0);
  image.texts.push_back(std::move(run));
  return image;
}

std::vector<int> inked_columns(const labs::CheatsheetImage& image, std::int32_t row) {
  std::vector<int> out;
  for (std::int32_t x = 0; x < image.width; ++x) {
    if (image.pixels[static_cast<std::size_t>(row) * image.width + x] != 0) out.push_back(x);
  }
  return out;
}

TEST(PanelPicture, RunsAreAlignedInTheirBoxAndClippedToThePicture) {
  platform::FontCache fonts(platform::FontSource::kBoxGlyphs);
  // Size 10: a box 16 high centred on y = 10; one glyph is 5 inked columns.
  const auto run = [](double x, double w, labs::TextAlign align) {
    return labs::PanelText{"a", x, 10, w, 10, 0x336699, false, align};
  };
  struct Case {
    labs::PanelText run;
    int first, last;
  };
  const Case cases[] = {
      {run(2, 20, labs::TextAlign::kLeft), 2, 6},
      {run(2, 20, labs::TextAlign::kCentre), 9, 13},
      {run(2, 20, labs::TextAlign::kRight), 16, 20},
      {run(-3, 20, labs::TextAlign::kLeft), 0, 1},     // cut at the left edge
      {run(30, 20, labs::TextAlign::kRight), -1, -1},  // wholly outside
  };
  for (const Case& c : cases) {
    labs::CheatsheetImage image = one_run(c.run);
    ASSERT_TRUE(draw_panel_texts(image, fonts, "Segoe UI"));
    const std::vector<int> cols = inked_columns(image, 10);
    if (c.first < 0) {
      EXPECT_TRUE(cols.empty());
      continue;
    }
    ASSERT_FALSE(cols.empty()) << c.run.x;
    EXPECT_EQ(cols.front(), c.first) << static_cast<int>(c.run.align);
    EXPECT_EQ(cols.back(), c.last) << static_cast<int>(c.run.align);
    // Full coverage takes the run's colour and makes the pixel opaque.
    EXPECT_EQ(image.pixels[10 * 40 + cols.front()], 0xFF336699u);
  }
}

TEST(PanelPicture, TheCardHasTheModelsRowsAndTheProgramsName) {
  const cheatsheet::PanelMonitor monitor{0, 0, 1920, 1080, 1.5f};
  cheatsheet::PanelModel model = cheatsheet::new_panel(
      "editor.exe", {numbered(cheatsheet::OwnGroup{}, 40)}, 100, 100, monitor);
  model.group_states[0] = cheatsheet::GroupState::kExpanded;
  ASSERT_EQ(cheatsheet::visible_row_limit(model), 13u);
  const auto first_bold = [](const labs::CheatsheetImage& image) {
    for (const labs::PanelText& t : image.texts) {
      if (t.bold) return t.text;
    }
    return std::string();
  };

  const labs::CheatsheetImage plain = paint_panel(model, false, nullptr);
  // 13 rows of 32 under the 76 high header, 12 below and the shadow's 32.
  EXPECT_EQ(plain.height, static_cast<std::int32_t>(std::ceil(1.5 * (13 * 32 + 76 + 12 + 32))));
  EXPECT_EQ(plain.width, 528);
  EXPECT_EQ(first_bold(plain), "editor.exe");

  ProgramInfo program{"Text Editor", 0, {}};
  EXPECT_EQ(first_bold(paint_panel(model, false, &program)), "Text Editor");
  model.title_from_scope = true;
  EXPECT_EQ(first_bold(paint_panel(model, false, &program)), "editor.exe");
  EXPECT_NE(paint_panel(model, true, nullptr).pixels, plain.pixels);
}

}  // namespace
}  // namespace tw::win
