// tw-pet-art: draws the sprite characters' PNG sheets (mood sheets, covered
// eyes, reach sheets) at the sizes and rectangles of the pet manifest, as
// 8-bit palette PNG files, into a folder (src/labs/assets to refresh them).
// The figures are invented: a rounded body and head in the character's own
// colours, eyes and mouth per mood, arms drawn along their sleeve points.
// Shapes are drawn without anti-aliasing so every pixel is opaque or clear
// and each sheet keeps a small palette.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/shell/png/png.h"
#include "labs/builtin/manifest.h"

namespace {

using tw::labs::Part;
using tw::labs::TileRect;

struct Rgb {
  double r, g, b;
};

// Splits 0xRRGGBB by shifting: 0xE9A27C gives 233, 162 and 124, or about 0.91, 0.64 and 0.49 on
// cairo's 0 to 1 scale.
Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

constexpr std::uint32_t kInk = 0x1D2C53;
constexpr std::uint32_t kCheek = 0xFF8FA3;
constexpr std::uint32_t kMouth = 0xE8616D;

// Each figure's body and belly colours and its ear style, by character id.
struct Look {
  std::string_view id;
  std::uint32_t body, belly;
  int ears;  // 0 none, 1 pointed, 2 round, 3 antenna
};
constexpr Look kLooks[] = {
    {"claude", 0xE9A27C, 0xF8DCC8, 2},        {"chatgpt", 0x8ED1B8, 0xE0F4EC, 0},
    {"gemini", 0x9DB7F5, 0xE3EAFD, 1},        {"grok", 0x6F7480, 0xC9CCD3, 3},
    {"deepseek", 0x6C8FE0, 0xD2DDF8, 2},      {"llama", 0xD8C7A8, 0xF4EEE2, 1},
    {"qwen", 0xA99BF0, 0xE6E1FC, 3},          {"doubao", 0xF6B6C8, 0xFDE6EC, 2},
    {"kimi", 0x5E6B8C, 0xC5CCDD, 0},          {"ernie", 0x7FB3E8, 0xDCEBFA, 1},
    {"glm", 0x7CC3D9, 0xD7EEF5, 2},           {"mistral", 0xF2A65A, 0xFCE2C4, 3},
    {"chatgpt-pearl", 0xE8E4F2, 0xFFFFFF, 0}, {"gemini-kitten", 0xB9C9F7, 0xEEF2FE, 1},
    {"grok-gold", 0xE6BE4E, 0xF8E9B8, 3},     {"kimi-moon", 0x3F4A6E, 0xB9C1DA, 2},
    {"glm-fox", 0xEF8A4B, 0xFCE0C8, 1},       {"ernie-ink", 0x4F5A6B, 0xC3C9D2, 0},
};

// An id without a row falls back to the first row, so the character is still drawn, in that row's
// colours. Reordering the table therefore changes the fallback.
const Look& look_of(std::string_view id) {
  for (const Look& look : kLooks) {
    if (look.id == id) return look;
  }
  return kLooks[0];
}

// Owns a cairo image surface and the context drawing on it. The surface starts fully clear, so
// untouched pixels keep alpha 0. Copying is disabled because two copies would destroy the same
// cairo objects.
class Sheet {
 public:
  Sheet(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  }
  ~Sheet() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  cairo_t* cr() { return cr_; }

  // Straight R, G, B, A rows.
  std::vector<std::uint8_t> rgba() {
    cairo_surface_flush(surface_);
    const int w = cairo_image_surface_get_width(surface_);
    const int h = cairo_image_surface_get_height(surface_);
    // Source rows may be padded, so they are stepped by stride, while the output is packed at w *
    // 4 bytes.
    const int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = 0;
        // ARGB32 pixels are 32-bit words in the machine's own byte order, so the shifts below work
        // only on the whole word, not on its separate bytes.
        std::memcpy(&p, data + y * stride + x * 4, 4);
        const std::uint8_t a = p >> 24;
        const auto channel = [&](int shift) {
          const unsigned c = (p >> shift) & 0xFF;
          // Cairo stores colours multiplied by alpha; this divides it out, adding a / 2 to round
          // to nearest. With a = 128 and c = 64 it gives (16320 + 64) / 128 = 128. Alpha 0 is kept
          // apart to avoid dividing by zero.
          return static_cast<std::uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a);
        };
        std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        o[0] = channel(16);
        o[1] = channel(8);
        o[2] = channel(0);
        o[3] = a;
      }
    }
    return out;
  }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void colour(cairo_t* cr, std::uint32_t v) {
  const Rgb c = hex(v);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Adds an ellipse to the path without painting it. The scale is undone before the caller strokes,
// so the pen keeps an even width; the path survives cairo_restore. Radii must not be zero, since a
// zero scale puts the context into an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

// The fill must preserve the path for the stroke to use. The stroke then clears it, so the next
// shape starts from an empty path.
void fill_outlined(cairo_t* cr, std::uint32_t fill, double outline) {
  colour(cr, fill);
  cairo_fill_preserve(cr);
  colour(cr, kInk);
  cairo_set_line_width(cr, outline);
  cairo_stroke(cr);
}

enum class Face { kBase, kTap, kFocus, kCombo, kBonus, kSleep, kCover };

// One eye at (x, y) of radius r.
void eye(cairo_t* cr, Face face, double x, double y, double r) {
  // The round cap set here outlives the call, so the mouth strokes that figure() draws next get
  // round ends too.
  colour(cr, kInk);
  cairo_set_line_width(cr, std::max(2.0, r * 0.6));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (face) {
    case Face::kBase:
      ellipse(cr, x, y, r, r);
      cairo_fill(cr);
      break;
    case Face::kTap:
      ellipse(cr, x, y, r * 1.3, r * 1.3);
      cairo_fill(cr);
      colour(cr, 0xFFFFFF);
      ellipse(cr, x + r * 0.4, y - r * 0.4, r * 0.45, r * 0.45);
      cairo_fill(cr);
      break;
    case Face::kFocus:
      ellipse(cr, x, y + r * 0.3, r * 1.1, r * 0.6);
      cairo_fill(cr);
      break;
    case Face::kCombo:
      // Angles run clockwise on screen because y grows downwards, so 1.1 to 1.9 pi passes over the
      // top and draws an arch.
      cairo_arc(cr, x, y + r * 0.5, r * 1.1, std::numbers::pi * 1.1, std::numbers::pi * 1.9);
      cairo_stroke(cr);
      break;
    case Face::kBonus:
      cairo_move_to(cr, x, y - r * 1.5);
      cairo_line_to(cr, x + r * 0.45, y - r * 0.45);
      cairo_line_to(cr, x + r * 1.5, y);
      cairo_line_to(cr, x + r * 0.45, y + r * 0.45);
      cairo_line_to(cr, x, y + r * 1.5);
      cairo_line_to(cr, x - r * 0.45, y + r * 0.45);
      cairo_line_to(cr, x - r * 1.5, y);
      cairo_line_to(cr, x - r * 0.45, y - r * 0.45);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Face::kSleep:
    case Face::kCover:
      cairo_move_to(cr, x - r * 1.1, y);
      cairo_line_to(cr, x + r * 1.1, y);
      cairo_stroke(cr);
      break;
  }
}

// A figure filling the box (x, y, w, h): body, head, ears, face.
void figure(cairo_t* cr, const Look& look, Face face, double x, double y, double w, double h) {
  // Shapes are painted back to front: body, ears, head, face, paws. In a 160 by 160 box at the
  // origin, head_r is min(57.6, 48) = 48, head_y is 57.6 and the outline is 4 wide. The body
  // ellipse, centred at 137.6 with a vertical radius of 48, runs on to 185.6; figure_in's clip or
  // the cover sheet's edge cuts it at the box.
  const double cx = x + w / 2;
  const double head_r = std::min(w * 0.36, h * 0.3);
  const double head_y = y + h * 0.36;
  const double outline = std::max(2.0, w / 40);
  // Body: a dome from the bottom edge.
  ellipse(cr, cx, y + h * 0.86, w * 0.42, h * 0.3);
  fill_outlined(cr, look.body, outline);
  ellipse(cr, cx, y + h * 0.9, w * 0.24, h * 0.17);
  colour(cr, look.belly);
  cairo_fill(cr);
  // Ears.
  for (int side : {-1, 1}) {
    const double ex = cx + side * head_r * 0.72;
    const double ey = head_y - head_r * 0.78;
    switch (look.ears) {
      case 1:
        cairo_move_to(cr, ex - head_r * 0.32, ey + head_r * 0.2);
        cairo_line_to(cr, ex + side * head_r * 0.1, ey - head_r * 0.45);
        cairo_line_to(cr, ex + head_r * 0.32, ey + head_r * 0.2);
        cairo_close_path(cr);
        fill_outlined(cr, look.body, outline);
        break;
      case 2:
        ellipse(cr, ex, ey, head_r * 0.28, head_r * 0.28);
        fill_outlined(cr, look.body, outline);
        break;
      default:
        break;
    }
  }
  if (look.ears == 3) {
    colour(cr, kInk);
    cairo_set_line_width(cr, outline);
    cairo_move_to(cr, cx, head_y - head_r);
    cairo_line_to(cr, cx + head_r * 0.2, head_y - head_r * 1.35);
    cairo_stroke(cr);
    ellipse(cr, cx + head_r * 0.2, head_y - head_r * 1.4, head_r * 0.14, head_r * 0.14);
    fill_outlined(cr, look.belly, outline * 0.7);
  }
  // Head.
  const double tilt = face == Face::kSleep ? head_r * 0.12 : 0;
  ellipse(cr, cx, head_y + tilt, head_r, head_r * 0.9);
  fill_outlined(cr, look.body, outline);
  ellipse(cr, cx, head_y + tilt + head_r * 0.3, head_r * 0.62, head_r * 0.45);
  colour(cr, look.belly);
  cairo_fill(cr);
  // The paws of kCover reuse eye_dx and eye_y, so they stay over the eyes if these are moved.
  const double eye_dx = head_r * 0.42, eye_y = head_y + tilt - head_r * 0.05;
  const double er = std::max(2.5, head_r * 0.12);
  for (int side : {-1, 1}) eye(cr, face, cx + side * eye_dx, eye_y, er);
  // Mouth.
  const double my = head_y + tilt + head_r * 0.35;
  colour(cr, kInk);
  cairo_set_line_width(cr, std::max(2.0, outline * 0.8));
  if (face == Face::kTap || face == Face::kBonus) {
    ellipse(cr, cx, my, head_r * 0.14, head_r * (face == Face::kBonus ? 0.16 : 0.11));
    colour(cr, kMouth);
    cairo_fill(cr);
  } else if (face == Face::kFocus) {
    cairo_move_to(cr, cx - head_r * 0.12, my);
    cairo_line_to(cr, cx + head_r * 0.12, my);
    cairo_stroke(cr);
  } else {
    // From 0.2 to 0.8 pi the arc passes below its centre, giving a smile. The path is empty here
    // because each case in eye() ends with a fill or stroke; otherwise cairo_arc would add a line
    // from the last point.
    cairo_arc(cr, cx, my - head_r * 0.1, head_r * 0.16, 0.2 * std::numbers::pi,
              0.8 * std::numbers::pi);
    cairo_stroke(cr);
  }
  if (face == Face::kBonus || face == Face::kCombo) {
    colour(cr, kCheek);
    for (int side : {-1, 1}) {
      ellipse(cr, cx + side * head_r * 0.62, my - head_r * 0.05, head_r * 0.14, head_r * 0.08);
      cairo_fill(cr);
    }
  }
  if (face == Face::kCover) {
    // Two paws over the eyes.
    for (int side : {-1, 1}) {
      ellipse(cr, cx + side * eye_dx, eye_y, head_r * 0.3, head_r * 0.24);
      fill_outlined(cr, look.body, outline);
    }
  }
}

// An arm sprite in the box (x, y, w, h): a thick stroke from the shoulder
// point to the hand point (sprite pixels), ending in a round paw.
void arm(cairo_t* cr, const Look& look, double x, double y, const std::array<float, 4>& sleeve) {
  // The sleeve holds shoulder x and y, then hand x and y, relative to the corner. With corner (48,
  // 188), a sleeve of {10, 12, 40, 60} runs from (58, 200) to (88, 248).
  const double sx = x + sleeve[0], sy = y + sleeve[1], hx = x + sleeve[2], hy = y + sleeve[3];
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  colour(cr, kInk);
  cairo_set_line_width(cr, 22);
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, hx, hy - 3);
  cairo_stroke(cr);
  colour(cr, look.body);
  // The narrower stroke over the ink one leaves a rim of (22 - 16) / 2 = 3 pixels on either side.
  // Both widths are fixed, so arms do not scale with the tile.
  cairo_set_line_width(cr, 16);
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, hx, hy - 3);
  cairo_stroke(cr);
  ellipse(cr, hx, hy - 3, 8, 6);
  colour(cr, look.belly);
  cairo_fill(cr);
}

// The figure clipped to its tile, so neighbours on the sheet stay apart.
void figure_in(cairo_t* cr, const Look& look, Face face, const TileRect& r) {
  // cairo_clip can only shrink the clip region. Without the save and restore, a second tile would
  // be intersected with the first and nothing of it would show.
  cairo_save(cr);
  cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
  cairo_clip(cr);
  figure(cr, look, face, r[0], r[1], r[2], r[3]);
  cairo_restore(cr);
}

// Returns 0 or 1 for the caller to combine. Encoding comes first, so if it fails, a file already
// at the path is left as it was.
int write(Sheet& sheet, const std::filesystem::path& path) {
  const auto file = tw::png::encode_indexed_png(sheet.width(), sheet.height(), sheet.rgba());
  if (!file) {
    std::fputs(fmt::format("tw-pet-art: {}: {}\n", path.string(), file.error().text()).c_str(),
               stderr);
    return 1;
  }
  std::error_code error;
  // The error is not examined here: if the folder is still missing, opening the file fails and the
  // stream check below reports it. That check follows close() so that it also sees a failed final
  // flush.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(file->data()),
               static_cast<std::streamsize>(file->size()));
  stream.close();
  if (!stream) {
    std::fputs(fmt::format("tw-pet-art: {}: cannot write\n", path.string()).c_str(), stderr);
    return 1;
  }
  return 0;
}

// Needs part.moods and part.tile to hold values, which main tests, and part.layers to have an
// entry. A failed write does not stop the later sheets; the result is 1 if one or more failed.
int draw_character(const Part& part, const std::filesystem::path& out) {
  const Look& look = look_of(part.id);
  const tw::labs::Poses& poses = *part.moods;
  const bool reach = poses.reach.has_value();
  // Mood sheet: 480 × 320 (3 × 2 cells of 160), 432 × 288 (cells of 144) or 490 × 220.
  const int sheet_w = reach ? (part.tile->at(2) == 144 ? 432 : 480) : 490;
  const int sheet_h = reach ? (sheet_w == 432 ? 288 : 320) : 220;
  int failed = 0;
  {
    Sheet moods(sheet_w, sheet_h);
    figure_in(moods.cr(), look, Face::kBase, *part.tile);
    figure_in(moods.cr(), look, Face::kTap, poses.tap);
    figure_in(moods.cr(), look, Face::kFocus, poses.focus);
    figure_in(moods.cr(), look, Face::kCombo, poses.combo);
    figure_in(moods.cr(), look, Face::kBonus, poses.bonus);
    figure_in(moods.cr(), look, Face::kSleep, poses.sleep);
    if (poses.arms) {
      // Arms come after the six figures and are not clipped to a tile, so they lie on top where
      // they overlap.
      for (std::size_t k = 0; k < 2; ++k) {
        arm(moods.cr(), look, (*poses.arms)[k][0], (*poses.arms)[k][1], poses.sleeves[k]);
      }
    }
    failed |= write(moods, out / part.layers[0]);
  }
  {
    Sheet cover(static_cast<int>(part.tile->at(2)), static_cast<int>(part.tile->at(3)));
    figure(cover.cr(), look, Face::kCover, 0, 0, part.tile->at(2), part.tile->at(3));
    failed |= write(cover, out / poses.cover);
  }
  if (reach) {
    // Four leaning poses of 160 × 152, and the arm sprites below them.
    Sheet sheet(480, 320);
    constexpr std::array<std::array<int, 2>, 4> kCorners{{{0, 0}, {160, 0}, {320, 0}, {320, 160}}};
    for (std::size_t k = 0; k < kCorners.size(); ++k) {
      cairo_save(sheet.cr());
      // Moving to the middle of the 160 by 152 cell before rotating makes the figure lean about
      // that point, not about the sheet's corner.
      cairo_translate(sheet.cr(), kCorners[k][0] + 80, kCorners[k][1] + 76);
      // For k from 0 to 3 the angles are -0.12, -0.04, 0.04 and 0.12 radians: the first two lean
      // left, the last two right.
      cairo_rotate(sheet.cr(), (static_cast<double>(k) - 1.5) * 0.08);
      figure(sheet.cr(), look, k < 2 ? Face::kFocus : Face::kTap, -70, -70, 140, 142);
      cairo_restore(sheet.cr());
    }
    constexpr std::array<std::array<int, 2>, 2> kArms{{{48, 188}, {154, 179}}};
    for (std::size_t k = 0; k < 2; ++k) {
      arm(sheet.cr(), look, kArms[k][0], kArms[k][1], poses.sleeves[k]);
    }
    failed |= write(sheet, out / *poses.reach);
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tw-pet-art <assets folder>\n", stderr);
    return 2;
  }
  const auto manifest = tw::labs::built_in_manifest();
  if (!manifest) {
    std::fputs(fmt::format("tw-pet-art: {}\n", manifest.error().text()).c_str(), stderr);
    return 1;
  }
  int failed = 0;
  for (const Part& part : (*manifest)->characters) {
    // Characters lacking either value are passed over without an error, and one that fails does
    // not stop the rest.
    if (part.moods && part.tile) failed |= draw_character(part, argv[1]);
  }
  return failed;
}
