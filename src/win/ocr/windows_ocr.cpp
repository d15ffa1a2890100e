/*
 * Reads the text of a capture with the Windows OCR engine. recognize_windows opens the engine and
 * picks a factor from its size limit: at factor 2 the pixels pass through upscale_2x first, and
 * the boxes that come back are divided by the same factor. The engine is opened anew in each call,
 * and no state is kept in between.
 */
#include "win/ocr/windows_ocr.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "platform/ocr/system_ocr.h"

namespace tw::win {

namespace {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// Keeps the byte sizes handed to Cairo within a signed int: below 2^29 pixels, a row of w2 × 4
// bytes stays under 2^31.
constexpr std::uint32_t kMaxDoubledWidth = 1U << 29;

std::string failure_text(const platform::OcrFailure& f) {
  if (f.message.empty()) return fmt::format("Windows OCR: 0x{:08X}", f.code);
  return fmt::format("Windows OCR: {} (0x{:08X})", f.message, f.code);
}

}  // namespace

std::vector<raster::Pixel> upscale_2x(const CaptureImage& image) {
  const std::uint32_t w2 = image.width * 2U;
  const std::uint32_t h2 = image.height * 2U;
  if (w2 == 0 || h2 == 0 || w2 >= kMaxDoubledWidth || !is_valid(image) ||
      h2 > static_cast<std::uint32_t>(INT32_MAX)) {
    return image.pixels;
  }
  // Cairo's ARGB32 is premultiplied 32-bit B, G, R, A: the capture's own layout.
  std::vector<raster::Pixel> source = image.pixels;
  // The surface borrows source's memory instead of copying it, so source is a writable copy,
  // declared first and thus destroyed last.
  const Surface from(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(source.data()), CAIRO_FORMAT_ARGB32,
      static_cast<int>(image.width), static_cast<int>(image.height),
      static_cast<int>(image.width * 4)));
  const Surface to(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w2), static_cast<int>(h2)));
  // Cairo reports a failed creation through an error surface, not null, so the status has to be
  // asked.
  if (cairo_surface_status(from.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(to.get()) != CAIRO_STATUS_SUCCESS) {
    return image.pixels;
  }
  const Context cr(cairo_create(to.get()));
  cairo_scale(cr.get(), 2, 2);
  cairo_set_source_surface(cr.get(), from.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
  // Samples past the border repeat the edge pixel; without this the outer rows and columns would
  // blend with transparency.
  cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
  cairo_paint(cr.get());
  cairo_surface_flush(to.get());

  std::vector<raster::Pixel> out(std::size_t{w2} * h2);
  const unsigned char* data = cairo_image_surface_get_data(to.get());
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(to.get()));
  // Cairo may pad its rows, so they are copied one by one at its own stride.
  for (std::size_t y = 0; y < h2; ++y) {
    std::memcpy(out.data() + y * w2, data + y * stride, std::size_t{w2} * 4);
  }
  return out;
}

Result<std::vector<ocr::TextSegment>> recognize_windows(const CaptureImage& image) {
  const auto engine = platform::open_system_ocr();
  if (!engine) {
    constexpr std::string_view kKey = "ocr.no_system_language";
    // Without a translation the key itself becomes the message.
    return fail(ErrorCode::kUnsupported, std::string(i18n::lookup_text(kKey).value_or(kKey)));
  }
  const std::uint32_t limit = platform::ocr_max_image_dimension(*engine);
  // With a limit of 4000, a 1920 × 1080 capture is doubled to 3840, while 2560 × 1440 would need
  // 5120 and stays as it is.
  const std::uint32_t factor = 2U * std::max(image.width, image.height) <= limit ? 2 : 1;
  const std::vector<raster::Pixel> pixels = factor == 2 ? upscale_2x(image) : image.pixels;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(pixels.data()),
                                            pixels.size() * sizeof(raster::Pixel));
  auto lines = platform::ocr_recognize(*engine, bytes, image.width * factor, image.height * factor);
  if (!lines) return fail(ErrorCode::kIo, failure_text(lines.error()));

  std::vector<ocr::TextSegment> segments;
  const auto f = static_cast<float>(factor);
  for (const platform::OcrEngineLine& line : *lines) {
    std::vector<ocr::OcrWord> words;
    for (const auto& w : line.words) words.push_back({w.text, w.x, w.y, w.width, w.height});
    auto box = ocr::union_box(words);
    if (!box) continue;
    // Back to capture pixels: at factor 2 a box from 40 to 100 becomes 20 to 50.
    segments.push_back(
        {ocr::join_words(words), box->left / f, box->top / f, box->right / f, box->bottom / f});
  }
  return segments;
}

}  // namespace tw::win
