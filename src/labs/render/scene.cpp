/*
 * Builds a pet scene once and then redraws only what moves. build_scene paints the chosen parts
 * and the key caps into a static layer and adds the key legends as the first text items; each
 * render_pet_frame starts from a copy of that layer, draws the pet, lit keys and overlays on it,
 * and copies the result into the frame. Legends covered by the drawing are hidden by comparing
 * pixels with the static layer. Positions are in units of a 920 × 454 canvas, multiplied by the
 * scene's scale.
 */
#include "labs/render/scene.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/text/utf8.h"
#include "labs/builtin/assets.h"
#include "labs/pet/board.h"
#include "labs/runtime/time.h"

namespace tw::labs {

namespace {

constexpr double kCanvasW = 920;
constexpr double kCanvasH = 454;
constexpr std::uint32_t kMaxWidth = 0x1FFFFFFF;
constexpr double kSkinRight = 889;  // the skin art keeps this x while the board's width changes
constexpr double kSkinSpan = 632;   // the 610-pixel board plus 11 pixels a side
// Also serves as a marker: render_pet_frame recognises a lit key by finding this exact colour
// under its legend.
constexpr std::uint32_t kKeyHighlight = 0x18C8FF;
constexpr std::uint32_t kClickDot = 0x00CBFF;
constexpr std::uint32_t kTrail = 0x16C9FF;
constexpr std::uint32_t kBubble = 0x057EBC;
constexpr std::uint8_t kBubbleAlpha = 246;
constexpr std::uint32_t kBadge = 0x166384;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// A trail grows by one arrow per this many milliseconds.
constexpr std::uint64_t kTrailStepMs = 70;
constexpr std::size_t kMaxTrailSteps = 16;

struct Step {
  char32_t arrow;
  double dx, dy;
};
// Diagonals move the full 49 on both axes, so they are longer than straight steps.
constexpr Step kArrows[] = {
    {U'\u2190', -49, 0},   {U'\u2191', 0, -49},  {U'\u2192', 49, 0},  {U'\u2193', 0, 49},
    {U'\u2196', -49, -49}, {U'\u2197', 49, -49}, {U'\u2198', 49, 49}, {U'\u2199', -49, 49},
};

// An unknown id falls back to the first part; null means that the list is empty. The result points
// into `parts`, which must outlive its use.
const Part* part_or_first(const std::vector<Part>& parts, std::string_view id) {
  if (const Part* found = find_part(parts, id)) return found;
  return parts.empty() ? nullptr : &parts.front();
}

void draw_cap_face(Surface& layer, const Layout& layout, const Cap& cap, std::uint32_t colour,
                   const Affine& base) {
  const auto [x, y, w, h] = cap_box(layout, cap);
  if (cap.shape == "iso") {
    // An "iso" cap is two rectangles with a common right edge, the lower one narrower on the left.
    // A cap of 60 × 80 at (0, 0) gets x 1 to 59, y 1 to 41, then x 11 to 59, y 40 to 79; the
    // overlap of one unit leaves no seam.
    fill_rect_rgb(layer, x + 1, y + 1, w - 2, h / 2, colour, base);
    fill_rect_rgb(layer, x + 1 + w / 6, y + h / 2, w - 2 - w / 6, h / 2 - 1, colour, base);
  } else {
    fill_rect_rgb(layer, x + 1, y + 1, w - 2, h - 2, colour, base);
  }
}

// Matches by prefix, so "NumpadEnter" counts just as "Numpad7" does, while "Enter" does not. It
// selects between two of the skin's cap colours.
bool character_key(std::string_view code) {
  return (code.starts_with("Key") && code.size() >= 3) ||
         (code.starts_with("Digit") && code.size() >= 5) || code == "Space" ||
         (code.starts_with("Numpad") && code.size() >= 6);
}

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); ++n) {
    // Advancing by at least one byte guarantees that the loop ends even if decoding reports a
    // length of 0.
    at += std::max<std::size_t>(text::decode_utf8(text, at).length, 1);
  }
  return n;
}

// `from` must hold exactly as many pixels as `into`, since the size given to cairo is taken from
// `into`.
void copy_pixels(Surface& into, std::span<const raster::Pixel> from) {
  cairo_t* cr = into.context();
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<raster::Pixel*>(from.data())),
      CAIRO_FORMAT_ARGB32, into.width(), into.height(), into.width() * 4);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // Replaces the pixels, alpha included, instead of blending; otherwise the previous frame would
  // show through wherever the static layer is transparent.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  into.recover();
}

void show_pixels(SceneFrame& frame, std::span<const raster::Pixel> pixels) {
  frame.pixels.assign(pixels.begin(), pixels.end());
}

}  // namespace

std::vector<raster::PointD> hint_trail(const GestureHint& hint, std::array<float, 2> tip,
                                       std::uint64_t hint_at, std::uint64_t now,
                                       bool reduced_motion) {
  std::size_t limit = kMaxTrailSteps;
  if (!reduced_motion) {
    // The first step shows at once and another follows every 70 ms: 1 at 0 ms, 3 at 140 ms, up to
    // 16. With reduced motion the full trail is there from the start.
    limit = std::min<std::uint64_t>(limit, since(now, hint_at) / kTrailStepMs + 1);
  }
  std::vector<raster::PointD> points{{tip[0], tip[1]}};
  for (const char32_t glyph : hint.glyph) {
    // The tip is already in the list, so `limit` counts steps and the result has at most limit + 1
    // points.
    if (points.size() > limit) break;
    const auto step = std::ranges::find(kArrows, glyph, &Step::arrow);
    // A glyph that is not one of the eight arrows ends the trail; the steps before it are kept.
    if (step == std::end(kArrows)) break;
    const raster::PointD& last = points.back();
    // Each step starts from the clamped point. Going right from x = 880 ends at 910, not 929, and
    // a further step right stays there.
    points.push_back(
        {std::clamp(last.x + step->dx, 10.0, 910.0), std::clamp(last.y + step->dy, 9.0, 293.0)});
  }
  return points;
}

// The scene keeps pointers to `manifest` and to the character inside it, so the manifest must
// outlive the scene and its list of characters must not be changed meanwhile.
Result<LabsScene> build_scene(const config::PetSettings& pet, const Layouts& layouts,
                              const Layout& layout, std::uint32_t width, const Legends& legends,
                              const Manifest& manifest) {
  const Part* character = part_or_first(manifest.characters, pet.character);
  const Part* skin = part_or_first(manifest.board, pet.board);
  const Part* pad = part_or_first(manifest.pad, pet.pad);
  const Part* mouse = part_or_first(manifest.mouse, pet.mouse);
  if (character == nullptr || skin == nullptr || pad == nullptr || mouse == nullptr) {
    return fail(ErrorCode::kInternal, "pet manifest: an empty list");
  }
  const double s = width / kCanvasW;
  // Rounded up so that the bottom of the canvas is not cut: width 461 gives 227.49, hence 228
  // rows.
  const auto height = static_cast<std::uint32_t>(std::ceil(kCanvasH * s));
  if (width == 0 || width > kMaxWidth || height == 0) {
    return fail(ErrorCode::kInternal, "pet scene width " + std::to_string(width));
  }
  auto layer = Surface::make(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  auto working = Surface::make(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  // Surface::make has the tighter limit of 32767 a side, so a width that passed the check above
  // can still fail here.
  if (!layer || !working) {
    return fail(ErrorCode::kInternal, "pet scene width " + std::to_string(width));
  }
  // Guards the layers[0] accesses below, including those of a pad or mouse that is switched off.
  for (const Part* part : {character, skin, pad, mouse}) {
    if (part->layers.empty()) return fail(ErrorCode::kInternal, "pet part " + part->id);
  }
  const Affine base{.xx = s, .yy = s};
  SceneFrame frame;
  frame.width = width;
  frame.height = height;

  // The rasteriser draws in place; the SVGs draw straight into its pixels.
  auto target = [&]() {
    // Asking for the pixels flushes cairo first, so that direct writes do not clash with pending
    // drawing. The mark_dirty after the last asset is the other half: it tells cairo that the
    // memory changed behind its back.
    auto pixels = layer->pixels();
    return PixelTarget{std::span(const_cast<raster::Pixel*>(pixels.data()), pixels.size()),
                       layer->width(), layer->height()};
  };
  // The order is the stacking: character, pad, mouse, then the skin over them, and the caps last.
  if (!character->tile) draw_svg_asset(target(), character->layers[0], base);
  if (pet.show_pad) draw_svg_asset(target(), pad->layers[0], base);
  if (pet.show_mouse) draw_svg_asset(target(), mouse->layers[0], base);
  // Stretches the skin sideways to the board's width with x = 889 held fixed: 889k + 889 - 889k =
  // 889. A width of 610 gives k = 1, no stretch.
  const double k = (layout.bounds[2] + 22) / kSkinSpan;
  draw_svg_asset(target(), skin->layers[0],
                 {.xx = s * k, .yy = s, .x0 = s * (kSkinRight - kSkinRight * k)});
  cairo_surface_mark_dirty(cairo_get_target(layer->context()));

  std::vector<std::uint32_t> colours;
  for (const std::string& text : skin->colors) colours.push_back(parse_hex_colour(text));
  // Caps and legends use indices 1 to 4, so five colours are required.
  if (colours.size() < 5) return fail(ErrorCode::kInternal, "pet skin " + skin->id + " colours");
  for (const Cap& cap : layout.keys) {
    const bool accent = std::ranges::find(skin->accent, cap.code) != skin->accent.end();
    // An accent key takes its colour even if it is also a character key.
    const std::uint32_t colour = accent                    ? colours[3]
                                 : character_key(cap.code) ? colours[1]
                                                           : colours[2];
    draw_cap_face(*layer, layout, cap, colour, base);
    const auto found = legends.find(cap.code);
    // A legend supplied by the caller wins over the layout's own.
    const std::string_view legend = found != legends.end()
                                        ? std::string_view(found->second)
                                        : cap_legend(layouts, cap.code, pet.legends);
    const auto [x, y, cw, ch] = cap_box(layout, cap);
    const double n = static_cast<double>(std::max<std::size_t>(char_count(legend), 1));
    // Allows 0.7 of the font size per character within the cap's width less 4. Five characters on
    // a 40 × 40 cap give 36 / 3.5 = 10.3, below both the height limit of 28.4 and the cap of 12.
    // An empty legend counts as one character, which avoids dividing by 0.
    double size = (cw - 4) / (n * 0.7);
    size = std::isnan(size) ? ch * 0.71 : std::min(ch * 0.71, size);
    push_text(frame, legend, (x + cw / 2) * s, (y + ch / 2) * s, std::min(size, 12.0) * s,
              colours[4], 255);
  }

  LabsScene scene{.static_layer = {},
                  .working = std::move(*working),
                  .frame = std::move(frame),
                  .pet = TypingRecord{},
                  .manifest = &manifest,
                  .character = character,
                  .layout = layout,
                  .width = width,
                  .height = height,
                  .static_text_count = 0,
                  .scale = s};
  // A character without moods is drawn from vectors, one with moods from a typing record; the
  // alternative held in `pet` steers every later frame.
  if (!character->moods) {
    auto vector = build_vector_pet(*character, s);
    if (!vector) return std::unexpected(vector.error());
    scene.pet = std::move(*vector);
  } else {
    auto record = build_typing_record(*character, manifest.anchors, s);
    if (!record) return std::unexpected(record.error());
    scene.pet = std::move(*record);
  }
  // Taken only now that all static drawing is done; `layer` cannot be drawn on afterwards.
  scene.static_layer = std::move(*layer).take_pixels();
  // At this point the list holds just the legends, and this count is what separates them from the
  // texts added per frame.
  scene.static_text_count = static_cast<std::uint32_t>(scene.frame.texts.size());
  scene.frame.static_text_count = scene.static_text_count;
  show_pixels(scene.frame, scene.static_layer);
  copy_pixels(scene.working, scene.static_layer);
  return scene;
}

// The order of drawing is the stacking. A vector pet's face goes under the lit keys and its arms
// over them; a typing pet is drawn whole after the keys. The dot, trail, bubble and badge follow
// on top.
void render_pet_frame(LabsScene& scene, const PetState& state, std::uint64_t now,
                      FrameFlags flags) {
  const double s = scene.scale;
  const Affine base{.xx = s, .yy = s};
  SceneFrame& frame = scene.frame;
  // Drops the bubble and badge texts of the previous frame and keeps the legends.
  frame.texts.resize(scene.static_text_count);
  copy_pixels(scene.working, scene.static_layer);
  Surface& layer = scene.working;
  VectorPet* vector = std::get_if<VectorPet>(&scene.pet);

  if (vector) draw_vector_pet_face(*vector, layer, state, now, flags.blink, flags.reduced_motion);
  for (const Cap& cap : scene.layout.keys) {
    const bool lit = std::ranges::any_of(state.typing.taps, [&](const PawTap& tap) {
      // The end is exclusive: a tap ending at 500 no longer lights its key when now is 500.
      return tap.code == cap.code && now < tap.end;
    });
    if (lit) draw_cap_face(layer, scene.layout, cap, kKeyHighlight, base);
  }
  if (TypingRecord* record = std::get_if<TypingRecord>(&scene.pet)) {
    draw_typing_pet(*record, layer, state, scene.layout, now, flags.reduced_motion);
  }
  if (vector) {
    draw_vector_arms(*vector, layer, *scene.character, *scene.manifest, state, scene.layout, now,
                     flags.reduced_motion, s);
  }
  if (now < state.wheel_until || now < state.button_until) {
    Path dot;
    // A line of 2 units stroked 18 wide with round caps, so the mark is 20 wide and 18 high,
    // centred on (147, 332).
    dot.move_to(146, 332);
    dot.line_to(148, 332);
    stroke_round(layer, dot, kClickDot, 18, base);
  }
  if (state.gesture_hint) {
    const auto points = hint_trail(*state.gesture_hint, scene.character->anchors.tip, state.hint_at,
                                   now, flags.reduced_motion);
    // A lone tip means that no step was made, and there is nothing to join.
    if (points.size() > 1) stroke_polyline(layer, points, kTrail, 255, 10, base);
  }
  if (state.shortcut_label) {
    const PetBubble& label = *state.shortcut_label;
    // The bubble normally covers x 610 to 910. For a typing pet in motion it moves to 10 to 310
    // when the key's centre lies right of 589, which keeps it off that key.
    double bx = 610;
    if (!vector && !flags.reduced_motion && label.code) {
      if (const Cap* cap = find_cap(scene.layout, *label.code)) {
        const CapBox box = cap_box(scene.layout, *cap);
        if (box.x + box.w / 2 > 589) bx = 10;
      }
    }
    fill_pill(layer, bx * s, 30 * s, 300 * s, 64 * s, kBubble, kBubbleAlpha);
    const double n = static_cast<double>(std::max<std::size_t>(char_count(label.text), 1));
    // Longer labels get smaller type: 20 characters give 430 / 20 = 21.5, while up to 11 stay at
    // 36. The text is centred in the pill, at bx + 300 / 2 and 30 + 64 / 2.
    push_text(frame, label.text, (bx + 150) * s, 62 * s, std::min(430 / n, 36.0) * s, kWhite, 255);
  }
  if (flags.moving) {
    fill_pill(layer, 650 * s, 120 * s, 220 * s, 72 * s, kBadge, 255);
    push_text(frame, "\u2725", 760 * s, 156 * s, 50 * s, kWhite, 255);
  }
  // Read only after the last drawing, as the legend test below needs the finished picture.
  const auto shown = layer.pixels();
  const auto w = static_cast<std::int32_t>(scene.width),
             h = static_cast<std::int32_t>(scene.height);
  for (std::uint32_t i = 0; i < scene.static_text_count; ++i) {
    SceneText& text = frame.texts[i];
    // Clamped because a legend's centre may fall outside the picture, and the index must not.
    const std::size_t at = static_cast<std::size_t>(std::clamp(text.y, 0, h - 1)) * scene.width +
                           static_cast<std::size_t>(std::clamp(text.x, 0, w - 1));
    const raster::Pixel now_pixel = shown[at];
    const bool lit = (now_pixel & 0xFFFFFF) == kKeyHighlight;
    // The window draws texts above all pixels, so a legend under a paw would show through it. It
    // stays visible if the pixel at its centre is unchanged or has the highlight colour; a changed
    // pixel of another colour hides it.
    text.alpha = lit || now_pixel == scene.static_layer[at] ? 255 : 0;
  }
  show_pixels(frame, shown);
}

// Works from the stored static layer, so no asset is rendered again.
void rerender_scene(LabsScene& scene) {
  show_pixels(scene.frame, scene.static_layer);
  copy_pixels(scene.working, scene.static_layer);
  render_pet_frame(scene, PetState{}, 0, {.blink = false, .reduced_motion = true, .moving = false});
}

// Answers for the face alone: key lights, trail, bubble and badge are not considered, so a caller
// has to track those itself. A typing pet needs a frame while a fade has a duration or when its
// sprite mood differs from the one shown.
bool pet_needs_frame(const LabsScene& scene, const PetState& state, std::uint64_t now,
                     bool reduced_motion) {
  if (const VectorPet* vector = std::get_if<VectorPet>(&scene.pet)) {
    return vector_pet_needs_frame(*vector, state, now);
  }
  const FaceFade& fade = std::get<TypingRecord>(scene.pet).fade;
  return fade.duration != 0 || sprite_mood(state, now, reduced_motion) != fade.current;
}

}  // namespace tw::labs
