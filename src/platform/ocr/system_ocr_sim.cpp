/*
 * Plays back the OCR engine scripted in detail::state(), under its mutex. Every call reads the
 * script afresh, so a handle opened earlier follows later changes to it.
 */
#include <mutex>

#include "platform/detail/state.h"
#include "platform/ocr/system_ocr.h"

namespace tw::platform {

// Empty because the engine's whole behaviour sits in the shared state.
struct SystemOcr::Impl {};

std::optional<SystemOcr> open_system_ocr() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!s.system_ocr) return std::nullopt;
  return SystemOcr(std::make_shared<SystemOcr::Impl>());
}

std::uint32_t ocr_max_image_dimension(const SystemOcr&) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.system_ocr ? s.system_ocr->max_dimension.value_or(0) : 0;
}

std::expected<std::vector<OcrEngineLine>, OcrFailure> ocr_recognize(
    const SystemOcr&, std::span<const std::uint8_t> bgra, std::uint32_t width,
    std::uint32_t height) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  // The system copies the bitmap out of a buffer of exactly its size.
  if (std::uint64_t{width} * height * 4 != bgra.size() || width == 0 || height == 0) {
    return std::unexpected(OcrFailure{0x80070057, "The parameter is incorrect."});
  }
  // Asked for only after the size check, so a malformed bitmap reports its own error first.
  if (const auto code = detail::take_code_failure(s, sim::Api::kOcrRecognize)) {
    return std::unexpected(OcrFailure{*code, {}});
  }
  s.logs.ocr_bitmaps.push_back({width, height});
  std::vector<OcrEngineLine> lines;
  // The engine may have been removed from the script since it was opened; the result is then an
  // empty list.
  if (!s.system_ocr) return lines;
  for (const auto& line : s.system_ocr->lines) {
    // Added before its words are looked at, so a line with no readable word stays as an empty
    // entry.
    OcrEngineLine& out = lines.emplace_back();
    for (const sim::OcrWordSpec& w : line) {
      if (w.readable) out.words.push_back({w.text, w.x, w.y, w.width, w.height});
    }
  }
  return lines;
}

}  // namespace tw::platform
