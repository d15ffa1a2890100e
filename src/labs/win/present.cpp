#include "labs/win/present.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "core/config/i18n/active.h"
#include "labs/runtime/flags.h"
#include "platform/layered/layered.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::labs::win {
namespace {

namespace p = platform;
using i18n::Language;

// A mask bitmap is at most this many times the largest text size wide.
constexpr std::int32_t kMaskWidthPerSize = 40;

struct MaskArea {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Rasterises `text` into a mask of at most `area`; empty when no font for
// the face and size opens or the text cannot be laid out.
TextMask rasterise(p::FontCache& fonts, const SceneText& text, std::string_view face,
                   MaskArea area) {
  TextMask mask{.text = text.text, .size = text.size, .face = std::string(face)};
  auto font = fonts.font(face, static_cast<std::uint32_t>(std::max(text.size, 1)),
                         p::FontWeight::kSemiBold);
  if (!font) return mask;
  auto shaped = (*font)->shape(text.text);
  if (!shaped) return mask;
  std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(area.width) * area.height, 0);
  p::draw_text(*shaped, {bitmap, area.width, area.height, area.width});
  mask.width = std::clamp(shaped->extent.width, 0, area.width);
  mask.height = std::clamp(shaped->extent.height, 0, area.height);
  mask.coverage.resize(static_cast<std::size_t>(mask.width) * mask.height);
  for (std::int32_t row = 0; row < mask.height; ++row) {
    std::memcpy(mask.coverage.data() + static_cast<std::size_t>(row) * mask.width,
                bitmap.data() + static_cast<std::size_t>(row) * area.width,
                static_cast<std::size_t>(mask.width));
  }
  return mask;
}

// Source-over of the text's colour through the mask, centred on its point.
void composite(std::span<std::uint32_t> pixels, std::int32_t frame_width, std::int32_t frame_height,
               const TextMask& mask, const SceneText& text) {
  const std::int64_t left = std::int64_t{text.x} - mask.width / 2;
  const std::int64_t top = std::int64_t{text.y} - mask.height / 2;
  const std::uint32_t cr = (text.colour >> 16) & 0xFF;
  const std::uint32_t cg = (text.colour >> 8) & 0xFF;
  const std::uint32_t cb = text.colour & 0xFF;
  for (std::int32_t my = 0; my < mask.height; ++my) {
    const std::int64_t y = top + my;
    if (y < 0 || y >= frame_height) continue;
    for (std::int32_t mx = 0; mx < mask.width; ++mx) {
      const std::int64_t x = left + mx;
      if (x < 0 || x >= frame_width) continue;
      const std::uint32_t c =
          text.alpha *
          std::uint32_t{mask.coverage[static_cast<std::size_t>(my) * mask.width + mx]} / 255;
      if (c == 0) continue;
      std::uint32_t& d = pixels[static_cast<std::size_t>(y) * frame_width + x];
      auto over = [&](std::uint32_t src, int shift) {
        return (src * c + ((d >> shift) & 0xFF) * (255 - c)) / 255;
      };
      const std::uint32_t a = c + ((d >> 24) & 0xFF) * (255 - c) / 255;
      d = (a << 24) | (over(cr, 16) << 16) | (over(cg, 8) << 8) | over(cb, 0);
    }
  }
}

void draw_texts(LabsWin& window, const SceneFrame& frame, std::span<std::uint32_t> pixels) {
  std::int32_t largest = 0;
  for (const SceneText& t : frame.texts) largest = std::max(largest, t.size);
  const MaskArea area{static_cast<std::int32_t>(std::min<std::int64_t>(
                          frame.width, std::int64_t{kMaskWidthPerSize} * std::max(largest, 1))),
                      2 * std::max(largest, 1) + 4};
  const std::size_t statics = std::min<std::size_t>(frame.static_text_count, frame.texts.size());
  window.text_cache.resize(statics);
  const std::string_view face = interface_face(i18n::active_language());
  for (std::size_t i = 0; i < frame.texts.size(); ++i) {
    const SceneText& text = frame.texts[i];
    if (text.alpha == 0 || text.size <= 0) continue;
    const bool cached = i < statics && window.text_cache[i].size == text.size &&
                        window.text_cache[i].text == text.text;
    TextMask drawn;
    if (!cached) drawn = rasterise(window.fonts, text, face, area);
    const TextMask& mask = cached ? window.text_cache[i] : drawn;
    composite(pixels, static_cast<std::int32_t>(frame.width),
              static_cast<std::int32_t>(frame.height), mask, text);
    if (!cached && i < statics) window.text_cache[i] = std::move(drawn);
  }
}

// Builds and hands over the window's picture; false when the window was
// hidden instead.
bool update_picture(LabsWin& window, const SceneFrame& frame, ScreenPoint pos,
                    std::uint64_t state) {
  const auto width = static_cast<std::int32_t>(frame.width);
  const auto height = static_cast<std::int32_t>(frame.height);
  auto surface = p::make_surface(width, height);
  if (!surface || frame.pixels.size() != surface->size()) {
    hide_labs_window(window);
    return false;
  }
  std::ranges::copy(frame.pixels, surface->begin());
  if (!frame.texts.empty()) draw_texts(window, frame, *surface);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(surface->data()),
                                            surface->size() * sizeof(std::uint32_t));
  if (labs_flags().labs_state.load() != state ||
      !p::update_layered(
          window.hwnd, {.pos = {pos.x, pos.y}, .width = width, .height = height, .bgra = bytes})) {
    hide_labs_window(window);
    return false;
  }
  window.rec.width = width;
  window.rec.height = height;
  return true;
}

}  // namespace

std::string_view interface_face(Language language) {
  switch (language) {
    case Language::kZhCn:
      return "Microsoft YaHei UI";
    case Language::kZhTw:
      return "Microsoft JhengHei UI";
    case Language::kJaJp:
      return "Yu Gothic UI";
    case Language::kKoKr:
      return "Malgun Gothic";
    default:
      return "Segoe UI";
  }
}

void present_frame(LabsWin& window, const SceneFrame& frame, ScreenPoint pos, bool redraw,
                   std::uint64_t state) {
  if ((redraw || !window.rec.shown) && !update_picture(window, frame, pos, state)) return;
  bool minimised = false;
  if (!window.rec.shown) {
    minimised = p::is_iconic(window.hwnd);
    p::show_window_command(window.hwnd, p::kSwShowNoActivate);
    window.rec.shown = true;
  } else if (p::is_iconic(window.hwnd)) {
    minimised = true;
    p::show_window_command(window.hwnd, p::kSwShowNoActivate);
  } else if (!p::is_window_visible(window.hwnd)) {
    p::show_window_command(window.hwnd, p::kSwShowNoActivate);
  }
  const ScreenPoint at{window.rec.x, window.rec.y};
  if (!minimised && at == pos && !window.rec.reassert_topmost) return;
  (void)p::set_window_pos(window.hwnd, p::kHwndTopmost, pos.x, pos.y, 0, 0,
                          p::kSwpNoSize | p::kSwpNoActivate);
  window.rec.reassert_topmost = false;
  window.rec.x = pos.x;
  window.rec.y = pos.y;
}

void represent_pet(LabsWin& window, const SceneFrame* frame, std::uint64_t state) {
  if (!window.rec.shown) return;
  if (frame == nullptr) {
    hide_labs_window(window);
    return;
  }
  present_frame(window, *frame, {window.rec.x, window.rec.y}, true, state);
}

}  // namespace tw::labs::win
