/*
 * Checks the cheatsheet card that draw_cheatsheet paints from a CheatsheetSnapshot, along with the
 * row limit and the conversion of icon bytes. section_of and shared_list build snapshots, at reads
 * single pixels, and find_text looks up a text entry by its exact words. Positions follow one
 * layout: the list starts at 98, each row is 32 high, and the card is 120 higher than its rows.
 * Many pixel checks compare two places or two drawings, so they do not depend on exact colours.
 */
#include "labs/panel/panel.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"

namespace tw::labs {
namespace {

// Text colours expected when the second argument of draw_cheatsheet is false.
constexpr std::uint32_t kLightPrimary = 0x15263B;
constexpr std::uint32_t kLightSecondary = 0x5B6B80;

CheatsheetSection section_of(SectionGroup group, std::string name, SectionState state,
                             std::vector<CheatsheetEntry> entries) {
  CheatsheetSection s;
  s.group = group;
  s.name = std::move(name);
  s.state = state;
  s.entries = std::move(entries);
  return s;
}

// One shared section of n gestures, all expanded, its rows listed.
CheatsheetSnapshot shared_list(std::size_t n) {
  CheatsheetSnapshot panel;
  CheatsheetSection section = section_of(SectionGroup::kShared, "", SectionState::kAll, {});
  // A header row holds the index of its section. With only one section, a gesture row's index is
  // simply the entry's place in it.
  panel.rows.push_back({RowKind::kHeader, 0});
  for (std::size_t i = 0; i < n; ++i) {
    section.entries.push_back({"gesture " + std::to_string(i), {}});
    panel.rows.push_back({RowKind::kGesture, static_cast<std::uint32_t>(i)});
  }
  panel.sections.push_back(std::move(section));
  panel.work_area_height = 1080;
  panel.model_title = "Global";
  return panel;
}

// The point must lie inside the image; nothing checks it.
raster::Pixel at(const CheatsheetImage& image, std::int32_t x, std::int32_t y) {
  return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

// The result points into image.texts, so calling this on a temporary image would leave a dangling
// pointer. Deleting this overload turns that mistake into a compile error.
const PanelText* find_text(CheatsheetImage&&, const std::string&) = delete;
const PanelText* find_text(const CheatsheetImage& image, const std::string& text) {
  for (const auto& t : image.texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

TEST(DrawCheatsheet, SizesTheCardByTheRowsThatFitAndShowsTheScrollThumb) {
  CheatsheetSnapshot panel = shared_list(199);  // 200 rows with the header
  ASSERT_EQ(cheatsheet_rows_max(1080, 1), 20u);
  const CheatsheetImage top = draw_cheatsheet(panel, false, nullptr);
  EXPECT_EQ(top.width, 352);
  // 20 rows of 32 plus 120 make 760.
  EXPECT_EQ(top.height, 760);
  ASSERT_EQ(top.pixels.size(), 352u * 760u);
  // 20 rows from the first: the header and gestures 0 to 18.
  EXPECT_TRUE(find_text(top, "gesture 18"));
  EXPECT_FALSE(find_text(top, "gesture 19"));

  // The thumb is max(640 × 20 / 200, 16) = 64 high: rows 98-161 at the top,
  // 674-737 at the end of the list.
  const raster::Pixel card = at(top, 330, 400);
  // Column 330 runs through the thumb, and the samples stay a little inside its ends.
  EXPECT_NE(at(top, 330, 100), card);
  EXPECT_NE(at(top, 330, 159), card);
  EXPECT_EQ(at(top, 330, 164), card);
  // 200 rows less the 20 visible ones is 180, the end of the list. The thumb then starts at 98 +
  // 640 − 64 = 674.
  panel.scroll_offset = 180;
  const CheatsheetImage end = draw_cheatsheet(panel, false, nullptr);
  EXPECT_EQ(at(end, 330, 670), card);
  EXPECT_NE(at(end, 330, 676), card);
  EXPECT_NE(at(end, 330, 735), card);
  EXPECT_TRUE(find_text(end, "gesture 198"));

  // Scale 2 doubles the image and every text measure.
  panel.render_scale = 2;
  const CheatsheetImage big = draw_cheatsheet(panel, false, nullptr);
  EXPECT_EQ(big.width, 704);
  EXPECT_EQ(big.height, 1520);
  const PanelText* name = find_text(big, "gesture 198");
  ASSERT_TRUE(name);
  // Gesture 198 is in the last visible row, number 19 from 0, and the 16 takes y to the middle of
  // that row.
  EXPECT_EQ(*name, (PanelText{"gesture 198", 204, 2 * (98 + 32 * 19 + 16), 440, 26, kLightPrimary,
                              false, TextAlign::kLeft}));
}

TEST(DrawCheatsheet, RowsMaxFollowsTheWorkAreaAndIsAtLeastOne) {
  // The work area is measured in real pixels, so 2160 at scale 2 gives as many rows as 1080 at
  // scale 1.
  EXPECT_EQ(cheatsheet_rows_max(2160, 2), 20u);
  EXPECT_EQ(cheatsheet_rows_max(1440, 1), 28u);
  EXPECT_EQ(cheatsheet_rows_max(100, 1), 1u);
  // Scales that make no sense still give a usable number: zero ends at the cap 65535 and NaN at
  // the minimum of 1.
  EXPECT_EQ(cheatsheet_rows_max(1080, 0), 65535u);
  EXPECT_EQ(cheatsheet_rows_max(1080, std::nan("")), 1u);
}

TEST(DrawCheatsheet, ANoMatchListIsOneRowWithoutThumb) {
  CheatsheetSnapshot panel = shared_list(3);
  panel.query = "zz";
  panel.rows = {{RowKind::kNoMatch, 0}};
  // The index 7 differs from the row's 0 on purpose, as the kind alone decides here.
  panel.selection = CheatsheetRow{RowKind::kNoMatch, 7};
  const CheatsheetImage image = draw_cheatsheet(panel, true, nullptr);
  EXPECT_EQ(image.height, 32 + 120);
  const PanelText* row = find_text(image, i18n::translate("cheatsheet.no_match"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->y, 98 + 16);
  EXPECT_EQ(row->colour, 0x9FB3CCu);
  // The kind 3 selection lights the row whatever its index; no thumb.
  const CheatsheetImage plain = [&] {
    panel.selection.reset();
    return draw_cheatsheet(panel, true, nullptr);
  }();
  EXPECT_NE(at(image, 200, 114), at(plain, 200, 114));
  // Column 330 is where a thumb would be; it looks the same as column 300, so nothing is drawn
  // there.
  EXPECT_EQ(at(plain, 330, 110), at(plain, 300, 110));
}

TEST(DrawCheatsheet, TheSearchTextIsThePlaceholderUntilSomethingIsTyped) {
  CheatsheetSnapshot panel = shared_list(2);
  const CheatsheetImage empty = draw_cheatsheet(panel, false, nullptr);
  const PanelText* hint = find_text(empty, i18n::translate("cheatsheet.search_placeholder"));
  ASSERT_TRUE(hint);
  // The placeholder uses the secondary colour, which sets it apart from typed text.
  EXPECT_EQ(hint->colour, kLightSecondary);
  EXPECT_EQ(hint->x, 52);
  panel.query = "a";
  const CheatsheetImage typed_image = draw_cheatsheet(panel, false, nullptr);
  const PanelText* typed = find_text(typed_image, "a");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->colour, kLightPrimary);
}

TEST(DrawCheatsheet, HeadersShowTheirStateAndMoreRowsCountWhatIsHidden) {
  CheatsheetSnapshot panel;
  panel.work_area_height = 1080;
  panel.sections.push_back(section_of(SectionGroup::kNamed, "Browsers", SectionState::kCollapsed,
                                      {{"a", {}}, {"b", {}}}));
  CheatsheetSection shared = section_of(SectionGroup::kShared, "", SectionState::kLimited, {});
  // Twenty entries go past the limit. The two in Browsers count although that section is
  // collapsed: 2 + 13 = 15, which leaves 20 − 13 = 7 hidden.
  for (int i = 0; i < 20; ++i) shared.entries.push_back({"g", {}});
  panel.sections.push_back(shared);
  panel.rows = {{RowKind::kHeader, 0}, {RowKind::kHeader, 1}, {RowKind::kMore, 1}};
  const std::string group = i18n::translate("cheatsheet.group", {{"name", "Browsers"}, {"n", "2"}});
  const std::string general = i18n::translate("cheatsheet.shared", {{"n", "20"}});

  CheatsheetImage image = draw_cheatsheet(panel, false, nullptr);
  EXPECT_TRUE(find_text(image, group + " ▸"));
  EXPECT_TRUE(find_text(image, general + " ▾"));
  // Limited after 2 earlier entries: 13 shown, 7 more.
  EXPECT_TRUE(find_text(image, i18n::translate("cheatsheet.more", {{"n", "7"}}) + " ▾"));

  // Only the arrow depends on the state; the name and the count stay the same.
  panel.sections[0].state = SectionState::kAll;
  image = draw_cheatsheet(panel, false, nullptr);
  EXPECT_TRUE(find_text(image, group + " ▾"));
}

TEST(DrawCheatsheet, TheTitleMakesRoomForTheIconAndTheOwnCount) {
  CheatsheetSnapshot panel = shared_list(1);
  panel.sections.insert(
      panel.sections.begin(),
      section_of(SectionGroup::kOwn, "", SectionState::kAll, {{"x", {}}, {"y", {}}}));
  // Two by two opaque red pixels, so any point of the enlarged icon has a known colour.
  CheatsheetApp app{
      .name = "Editor", .icon_side = 2, .icon = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000}};
  CheatsheetImage image = draw_cheatsheet(panel, false, &app);
  const PanelText* title = find_text(image, "Editor");
  ASSERT_TRUE(title);
  // The icon starts at 30 and is 20 wide, and a gap of 8 follows. The title ends at 212 to leave
  // room for the count, and at 322 when there is none.
  EXPECT_EQ(title->x, 58);
  EXPECT_EQ(title->w, 212 - 58);
  EXPECT_TRUE(title->bold);
  EXPECT_EQ(at(image, 40, 36), 0xFFFF0000u);  // the icon, 20 × 20 at (30, 26)
  const PanelText* count = find_text(image, i18n::translate("cheatsheet.own_count", {{"n", "2"}}));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->align, TextAlign::kRight);

  // An icon of the wrong size is left out; the model's title and no own
  // count when the model says so and the own section is empty.
  app.icon.pop_back();
  panel.title_from_model = true;
  panel.sections[0].entries.clear();
  image = draw_cheatsheet(panel, false, &app);
  // The lookup has to be repeated, since assigning to image replaces the texts that the old
  // pointers referred to.
  title = find_text(image, "Global");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->x, 30);
  EXPECT_EQ(title->w, 322 - 30);
  EXPECT_NE(at(image, 40, 36), 0xFFFF0000u);
  EXPECT_EQ(image.texts.size(), 4u);  // title, search hint, header, one name
}

// Pixels that differ between two drawings of one size.
std::vector<std::pair<int, int>> changed(const CheatsheetImage& a, const CheatsheetImage& b) {
  std::vector<std::pair<int, int>> out;
  for (std::int32_t y = 0; y < a.height; ++y) {
    for (std::int32_t x = 0; x < a.width; ++x) {
      if (at(a, x, y) != at(b, x, y)) out.emplace_back(x, y);
    }
  }
  return out;
}

TEST(DrawCheatsheet, ShapeGlyphsAreTheLineTheStartDiscAndTheArrowhead) {
  CheatsheetSnapshot panel = shared_list(1);
  std::vector<raster::PointD> shape;
  // Captures shape by reference, so assigning to it changes what the next drawing shows. The empty
  // shape used first gives the background for comparison.
  panel.glyph = [&shape](std::span<const config::Step>, double box, double margin) {
    EXPECT_EQ(box, 22);
    EXPECT_EQ(margin, 3);
    return CheatsheetGlyph{shape};
  };
  const CheatsheetImage none = draw_cheatsheet(panel, false, nullptr);
  // The gesture row is the second: top 130, glyph box at (49, 135).
  shape = {{11, 11}};
  const auto dot = changed(none, draw_cheatsheet(panel, false, nullptr));
  ASSERT_FALSE(dot.empty());
  // The point (11, 11) in a box at (49, 135) lands at (60, 146). Adding 0.5 measures from the
  // middle of each pixel, and all changes must lie within the disc's radius.
  for (auto [x, y] : dot) {
    EXPECT_LE(std::hypot(x + 0.5 - 60, y + 0.5 - 146), 3.2) << x << "," << y;
  }
  shape = {{3, 11}, {19, 11}};
  const auto arrow = changed(none, draw_cheatsheet(panel, false, nullptr));
  bool past_the_tip_side = false;
  // The line runs from x 52 to 68 at y 146. The start disc ends near 55, so changes at 63 to 66,
  // two pixels higher, can only come from the arrowhead.
  for (auto [x, y] : arrow) past_the_tip_side = past_the_tip_side || (x >= 63 && x <= 66 && y == 144);
  EXPECT_TRUE(past_the_tip_side);  // the arrowhead's wing above the line near the end

  panel.glyph = [](std::span<const config::Step>, double, double) {
    return CheatsheetGlyph{std::string("L")};
  };
  const CheatsheetImage labelled = draw_cheatsheet(panel, false, nullptr);
  const PanelText* label = find_text(labelled, "L");
  ASSERT_TRUE(label);
  // A glyph given as a string becomes a text entry, centred where the shape would be: 28 + 64 / 2
  // = 60.
  EXPECT_EQ(*label, (PanelText{"L", 28, 146, 64, 11, kLightSecondary, false, TextAlign::kCentre}));
}

#ifdef NDEBUG
// Compiled only when NDEBUG is defined, which is also what turns assert off.
TEST(DrawCheatsheet, ABadScaleOrRowIsSkippedInARelease) {
  CheatsheetSnapshot panel = shared_list(1);
  panel.render_scale = 0;
  EXPECT_TRUE(draw_cheatsheet(panel, false, nullptr).pixels.empty());
  panel.render_scale = 1;
  // The list has one gesture and one section, so the indexes 5 and 9 point past the end. Both rows
  // are left out, and the four texts are the title, the hint, the header and one name.
  panel.rows.push_back({RowKind::kGesture, 5});
  panel.rows.push_back({RowKind::kMore, 9});
  EXPECT_EQ(draw_cheatsheet(panel, false, nullptr).texts.size(), 4u);
}
#endif

TEST(IconPixels, PremultipliesByAlphaOrMask) {
  // Bytes come in the order blue, green, red, alpha. In the first pixel green 128 at alpha 128
  // becomes 128 × 128 / 255 = 64, or 0x40, and blue 255 becomes 0x80.
  const std::vector<std::uint8_t> bgra = {255, 128, 0, 128, 255, 255, 255, 0, 10, 20, 30, 255};
  EXPECT_EQ(icon_pixels(bgra, 4, true, {}),
            (std::vector<raster::Pixel>{0x80004080, 0x00000000, 0xFF1E140A}));

  const std::vector<std::uint8_t> bgr = {255, 255, 255, 255, 255, 255, 1, 2, 3};
  // Without alpha, a zero in the mask keeps the pixel and the second entry clears it. The mask is
  // one entry short, and the last pixel stays opaque.
  const std::vector<std::uint32_t> mask = {0, 0xFFFFFF01};
  EXPECT_EQ(icon_pixels(bgr, 3, false, mask),
            (std::vector<raster::Pixel>{0xFFFFFFFF, 0x00000000, 0xFF030201}));
  EXPECT_EQ(icon_pixels(bgr, 3, false, {}),
            (std::vector<raster::Pixel>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF030201}));
  // Two bytes per pixel is not supported and gives an empty result.
  EXPECT_TRUE(icon_pixels(bgr, 2, false, {}).empty());
}

}  // namespace
}  // namespace tw::labs
