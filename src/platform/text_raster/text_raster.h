// Text rasterising for our own drawn windows: fonts by face name and pixel
// size (the installed fonts, or a box-glyph font for exact-pixel tests),
// shaped text with its extent, and 8-bit coverage drawing. Installed fonts
// come through DirectWrite on Windows, with the system's fallback for
// characters the face lacks, and through FreeType and HarfBuzz with the face
// table below in the simulation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/error/error.h"

namespace tw::platform {

enum class FontSource : std::uint8_t {
  kInstalled,  // the system's fonts
  // Every character but a space is a solid box the full pixel size high,
  // ending one column before the next; each advances 0.6 × the pixel size.
  kBoxGlyphs,
};

struct TextExtent {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// A glyph's coverage, placed relative to the text's top-left corner.
struct PlacedGlyph {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::uint8_t* coverage = nullptr;  // width × height bytes; null for a box of 255
};

// Where the pen stands after one character: the byte offset in the UTF-8
// text where the character ends, and the advance width of the text up to it.
struct PenStop {
  std::size_t end = 0;
  std::int32_t x = 0;
  friend bool operator==(const PenStop&, const PenStop&) = default;
};

// A text laid out in one font: what it measures and where its glyphs go.
// Valid while the font that shaped it lives.
struct ShapedText {
  TextExtent extent{};
  std::vector<PlacedGlyph> glyphs{};
  // One stop a character, in text order, never falling, rounded up as the
  // extent is: the last is {text size, extent.width}. Characters that one
  // glyph cluster draws share its advance evenly.
  std::vector<PenStop> partial_extents{};
};

// An 8-bit coverage image, row by row with `stride` bytes a row.
struct CoverageImage {
  std::span<std::uint8_t> bytes{};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
};

class TextFont {
 public:
  virtual ~TextFont() = default;
  // Lays out UTF-8 text (invalid bytes read as U+FFFD) on one line. The
  // extent is the advance width by the font's line height.
  [[nodiscard]] virtual Result<ShapedText> shape(std::string_view utf8) = 0;
  // The em height asked for, in pixels.
  virtual std::uint32_t pixel_size() const = 0;
  // The height of a line of the face itself, in pixels: the extent height of
  // an empty text (one whose characters come from a fallback face may be taller).
  virtual std::int32_t line_height() const = 0;
};

// Draws `text` with its top-left corner at (0, 0) of `image`, keeping the
// larger coverage where glyphs overlap; parts outside `image` are cut.
void draw_text(const ShapedText& text, CoverageImage image);

// The simulation's face table: the font file a face name stands for on this
// machine and the family inside it: faces of Chinese, Japanese and Korean interfaces use Noto Sans
// CJK when it is installed, every other face DejaVu Sans. Bold picks the bold files.
struct FontFile {
  std::string path;
  std::string family;  // the family to pick from a collection; empty: the first face
};
[[nodiscard]] Result<FontFile> installed_font_file(std::string_view face, bool bold);

enum class FontWeight : std::uint16_t {
  kRegular = 400,
  kMedium = 500,
  kSemiBold = 600,
  kBold = 700,
};

// The fonts a window draws its texts with, opened once per face, size and
// weight and kept until the cache goes. One thread at a time.
class FontCache {
 public:
  explicit FontCache(FontSource source = FontSource::kInstalled);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font of `face` at `pixel_size` (1 or more) and `weight`; fails when
  // no font for it can be opened. The font lives as long as the cache. The
  // simulation draws every weight above regular with the bold files.
  [[nodiscard]] Result<TextFont*> font(std::string_view face, std::uint32_t pixel_size,
                                       FontWeight weight = FontWeight::kBold);
  // How many fonts the cache has opened.
  std::size_t fonts_made() const { return fonts_.size(); }

 private:
  // The simulation keeps each request for tests to read (sim::Logs::fonts);
  // the system needs no record.
  static void note_request(std::string_view face, std::uint32_t pixel_size, FontWeight weight);
  // The backend's font of the installed face.
  [[nodiscard]] Result<std::unique_ptr<TextFont>> open_installed(std::string_view face,
                                                                 std::uint32_t pixel_size,
                                                                 FontWeight weight);

  struct Library;
  FontSource source_;
  std::unique_ptr<Library> library_;  // the backend's, opened on the first installed font
  using Key = std::tuple<std::string, std::uint32_t, FontWeight>;
  std::map<Key, std::unique_ptr<TextFont>, std::less<>> fonts_;
};

}  // namespace tw::platform
