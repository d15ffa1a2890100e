// The system's text recognizer for the user's profile languages
// (Windows.Media.Ocr): opening it, its size limit, and the words of each
// line it reads in a 32-bit BGRA bitmap. Turning words into text is the
// caller's. The simulation's engine is scripted through sim::Desktop.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw::platform {

// A failing call: its result code and the system's message for it (empty
// when the system has none).
struct OcrFailure {
  std::uint32_t code = 0;
  std::string message;
};

// A word the engine read, its rectangle in pixels of the bitmap.
struct OcrEngineWord {
  std::string text;  // UTF-8; unpaired surrogates as U+FFFD
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};
// A line's readable words in order; a word whose text or rectangle cannot
// be read is left out.
struct OcrEngineLine {
  std::vector<OcrEngineWord> words;
};

// An engine for the profile languages; shared by copies.
class SystemOcr {
 public:
  struct Impl;
  explicit SystemOcr(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  Impl& impl() const { return *impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};

// The engine for the user's profile languages; none when no installed
// language has one or the engine cannot be made.
std::optional<SystemOcr> open_system_ocr();
// The largest width or height the engine takes; 0 when it cannot be read.
std::uint32_t ocr_max_image_dimension(const SystemOcr& engine);
// Recognises `bgra` (width × height pixels, 4 bytes each, top row first),
// blocking until the engine is done. An error while stepping through the
// lines or a line's words ends that list with what was read.
[[nodiscard]] std::expected<std::vector<OcrEngineLine>, OcrFailure> ocr_recognize(
    const SystemOcr& engine, std::span<const std::uint8_t> bgra, std::uint32_t width,
    std::uint32_t height);

}  // namespace tw::platform
