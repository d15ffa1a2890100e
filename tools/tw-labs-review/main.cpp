// tw-labs-review: draws the gesture list card and the floater button in a
// few typical states and writes them as PNG files, text items included, so
// a person can look at them. See tools/README.md.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/os/files/file_system.h"
#include "core/shell/png/png.h"
#include "core/shell/raster/pixel.h"
#include "labs/controls/floater.h"
#include "labs/panel/panel.h"
#include "platform/text_raster/text_raster.h"

namespace {

namespace labs = tw::labs;
namespace raster = tw::raster;
namespace platform = tw::platform;

// Draws a fixed set of sample pictures into one folder, with no input but the folder's name. Cards
// go from a hand-built snapshot through draw_cheatsheet, which returns pixels plus separate text
// items; the items are blended in afterwards. Floater buttons come as finished pixels and skip
// that step. Every picture ends in save, and main goes on after a failed one, so a single run
// writes as many files as it can and reports the failure in its exit code.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr std::string_view kUsage = "usage: tw-labs-review --out <folder>\n";
constexpr std::string_view kFace = "Segoe UI";

// Rows follow each other without padding, and colours are premultiplied by alpha.
struct Picture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<raster::Pixel> pixels;
};

// Blends the text items over the card as the window would: one line each,
// cut at its box, vertically centred on y.
void draw_texts(Picture& picture, std::span<const labs::PanelText> texts,
                platform::FontCache& fonts) {
  for (const labs::PanelText& t : texts) {
    // Sizes are rounded to whole pixels and never fall below 1, so a tiny fractional size still
    // asks for a valid font.
    const auto px = static_cast<std::uint32_t>(std::max(1.0, std::round(t.size)));
    auto font = fonts.font(kFace, px, platform::FontWeight::kBold);
    if (!font) continue;
    auto shaped = (*font)->shape(t.text);
    if (!shaped || shaped->extent.width <= 0 || shaped->extent.height <= 0) continue;
    // The narrower of text and box sets the bitmap's width, which is what cuts long text. The box
    // width loses its fraction, so a box under one pixel wide draws nothing.
    const std::int32_t w = std::min(shaped->extent.width, static_cast<std::int32_t>(t.w));
    const std::int32_t h = shaped->extent.height;
    if (w <= 0) continue;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h, 0);
    platform::draw_text(*shaped, {coverage, w, h, w});
    double left = t.x;
    // For a box at x = 10, 100 wide, and text 40 wide, centring starts at 40 and right alignment
    // at 70. Any other alignment keeps the box's left edge.
    if (t.align == labs::TextAlign::kCentre) left += (t.w - w) / 2;
    if (t.align == labs::TextAlign::kRight) left += t.w - w;
    const auto x0 = static_cast<std::int32_t>(std::lround(left));
    // Here y is the middle of the line, not its top: y = 20 with height 15 gives 12.5, rounded to
    // 13.
    const auto y0 = static_cast<std::int32_t>(std::lround(t.y - h / 2.0));
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::int32_t px_x = x0 + x, px_y = y0 + y;
        if (px_x < 0 || px_y < 0 || px_x >= picture.width || px_y >= picture.height) continue;
        const std::uint32_t c = coverage[static_cast<std::size_t>(y) * w + x];
        if (c == 0) continue;
        // The source must be premultiplied for raster::over, so each colour channel is scaled by
        // the coverage, which also serves as alpha: 255 at coverage 128 becomes 128.
        auto part = [c](std::uint32_t v) { return static_cast<std::uint8_t>(v * c / 255); };
        const raster::Pixel src =
            raster::pack_bgra(part(t.colour & 0xFF), part((t.colour >> 8) & 0xFF),
                              part((t.colour >> 16) & 0xFF), static_cast<std::uint8_t>(c));
        raster::Pixel& dst = picture.pixels[static_cast<std::size_t>(px_y) * picture.width + px_x];
        dst = raster::over(src, dst);
      }
    }
  }
}

bool save(const std::filesystem::path& path, const Picture& picture) {
  // Views the pixels as bytes without copying. This gives B, G, R, A order only on a little-endian
  // machine, and picture must outlive the span.
  const std::span<const std::uint8_t> bgra(
      reinterpret_cast<const std::uint8_t*>(picture.pixels.data()), picture.pixels.size() * 4);
  auto saved = tw::png::save_png(tw::files::system_file_system(), path, picture.width,
                                 picture.height, tw::png::unpremultiply_to_rgba(bgra));
  if (!saved) {
    fmt::print(stderr, "{}: {}\n", path.string(), saved.error().message());
    return false;
  }
  fmt::print("{}\n", path.string());
  return true;
}

// Fills the section with count entries named from "Gesture 1" on, each with an empty second field.
// It adds no visible rows; those are listed separately by the caller.
labs::CheatsheetSection section(labs::SectionGroup group, std::string name,
                                labs::SectionState state, int count) {
  labs::CheatsheetSection s;
  s.group = group;
  s.name = std::move(name);
  s.state = state;
  for (int i = 0; i < count; ++i) s.entries.push_back({fmt::format("Gesture {}", i + 1), {}});
  return s;
}

// An own section, a collapsed named group and a long shared one (scrolled a
// little), a gesture selected.
labs::CheatsheetSnapshot sample_panel(double scale) {
  labs::CheatsheetSnapshot panel;
  panel.sections.push_back(section(labs::SectionGroup::kOwn, "", labs::SectionState::kAll, 3));
  panel.sections.push_back(
      section(labs::SectionGroup::kNamed, "Browsers", labs::SectionState::kCollapsed, 4));
  panel.sections.push_back(
      section(labs::SectionGroup::kShared, "", labs::SectionState::kLimited, 30));
  // Gesture rows count entries across all sections, while header and "more" rows hold a section
  // index. The own section has entries 0 to 2.
  for (std::uint32_t i = 0; i < 3; ++i) panel.rows.push_back({labs::RowKind::kGesture, i});
  panel.rows.push_back({labs::RowKind::kHeader, 1});
  panel.rows.push_back({labs::RowKind::kHeader, 2});
  // Starts at 7 because the own section's 3 entries and the collapsed group's 4 come first, shown
  // or not. 12 of the 30 shared entries get a row; changing a count above means changing this
  // start too.
  for (std::uint32_t i = 7; i < 7 + 12; ++i) panel.rows.push_back({labs::RowKind::kGesture, i});
  panel.rows.push_back({labs::RowKind::kMore, 2});
  panel.selection = labs::CheatsheetRow{labs::RowKind::kGesture, 1};
  // Grows with the scale, so the 2x card has the same room in relation to its content.
  panel.work_area_height = 900 * scale;
  panel.layout_scale = scale;
  panel.render_scale = scale;
  panel.model_title = "Global";
  // Ignores the steps and cycles through a key text, a line, a corner and a single point. The
  // counter lives in the closure, so a row's glyph depends on how many calls came before, not on
  // the row.
  panel.glyph = [n = 0](std::span<const tw::config::Step>, double, double) mutable {
    switch (n++ % 4) {
      case 0:
        return labs::CheatsheetGlyph{std::string("Ctrl+W")};
      case 1:
        return labs::CheatsheetGlyph{std::vector<raster::PointD>{{3, 11}, {19, 11}}};
      case 2:
        return labs::CheatsheetGlyph{std::vector<raster::PointD>{{3, 3}, {3, 19}, {19, 19}}};
      default:
        return labs::CheatsheetGlyph{std::vector<raster::PointD>{{11, 11}}};
    }
  };
  return panel;
}

// A small made-up program icon: a rounded orange square.
labs::CheatsheetApp sample_app() {
  labs::CheatsheetApp app{.name = "Text Editor", .icon_side = 16, .icon = {}};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
      // The four corner pixels are fully transparent, which gives the rounded look. The arguments
      // run blue, green, red, alpha, so red 0xF0 with green 0x90 makes the orange.
      app.icon.push_back(corner ? 0u : raster::pack_bgra(0x30, 0x90, 0xF0, 0xFF));
    }
  }
  return app;
}

// A null app is allowed and is used for the card without matches. Only the pixels are moved out of
// image, so its texts can still be read on the next step.
Picture card(const labs::CheatsheetSnapshot& panel, bool dark, const labs::CheatsheetApp* app,
             platform::FontCache& fonts) {
  labs::CheatsheetImage image = labs::draw_cheatsheet(panel, dark, app);
  Picture picture{image.width, image.height, std::move(image.pixels)};
  draw_texts(picture, image.texts, fonts);
  return picture;
}

Picture button(std::uint32_t side, const tw::png::Image* custom, bool ring) {
  auto image = labs::draw_floater(side, custom, ring);
  return Picture{image->width, image->height, std::move(image->pixels)};
}

// A 100 × 50 picture, a horizontal gradient fading out at the bottom.
tw::png::Image sample_picture() {
  tw::png::Image image{100, 50, {}};
  for (int y = 0; y < 50; ++y) {
    // Alpha falls by 3 a row, from 255 at the top to 108 in row 49, so the bottom stays partly
    // visible.
    const auto a = static_cast<std::uint32_t>(255 - y * 3);
    for (int x = 0; x < 100; ++x) {
      // Dividing by 99, the last column, makes red run over the full range from 0 to 255 while
      // blue runs the other way.
      const auto r = static_cast<std::uint32_t>(x * 255 / 99);
      // Each colour is multiplied by alpha here: green 80 stays 80 in the top row and becomes 80 *
      // 108 / 255 = 33 in the last.
      image.pixels.push_back(raster::pack_bgra(
          static_cast<std::uint8_t>((255 - r) * a / 255), static_cast<std::uint8_t>(80 * a / 255),
          static_cast<std::uint8_t>(r * a / 255), static_cast<std::uint8_t>(a)));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "--out") {
    fmt::print(stderr, "{}", kUsage);
    return kExitUsage;
  }
  const std::filesystem::path out(argv[2]);
  std::error_code ec;
  // Creates missing parent folders too. A folder that already exists is no error, so the tool can
  // be run again on the same one.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    fmt::print(stderr, "{}: {}\n", out.string(), ec.message());
    return kExitFailure;
  }

  platform::FontCache fonts;
  const labs::CheatsheetApp app = sample_app();
  labs::CheatsheetSnapshot one = sample_panel(1);
  labs::CheatsheetSnapshot two = sample_panel(2);
  labs::CheatsheetSnapshot none = sample_panel(1);
  none.query = "zzz";
  none.rows = {{labs::RowKind::kNoMatch, 0}};
  // The selection names a gesture row that the new row list no longer has, so it is cleared along
  // with the rows.
  none.selection.reset();
  const tw::png::Image picture = sample_picture();

  bool ok = true;
  // save stands before && ok on purpose: the other way round, one failure would skip all later
  // files. Once false, ok stays false.
  ok = save(out / "cheatsheet-dark.png", card(one, true, &app, fonts)) && ok;
  ok = save(out / "cheatsheet-light.png", card(one, false, &app, fonts)) && ok;
  ok = save(out / "cheatsheet-light-2x.png", card(two, false, &app, fonts)) && ok;
  ok = save(out / "cheatsheet-no-match.png", card(none, true, nullptr, fonts)) && ok;
  ok = save(out / "floater-64.png", button(64, nullptr, false)) && ok;
  ok = save(out / "floater-64-held.png", button(64, nullptr, true)) && ok;
  ok = save(out / "floater-256-held.png", button(256, nullptr, true)) && ok;
  ok = save(out / "floater-custom.png", button(64, &picture, false)) && ok;
  return ok ? 0 : kExitFailure;
}
