/*
 * Shapes and rasterises text with DirectWrite. open_installed() creates the factory once, chooses
 * a family to start from, and builds a DirectWriteFont whose line height is measured before it is
 * handed out. shape() lays the text out and has the layout draw into a RunCollector, which turns
 * the glyph runs it receives into placed glyphs with images from the font's GlyphImages cache.
 * Those glyphs point into the cache, so they are good only while the font lives. Fonts hold the
 * factory as a plain pointer, so they must go before the Library that owns it.
 */
#include <windows.h>

#include <dwrite.h>

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/detail/com_win32.h"
#include "platform/detail/pen_stops.h"
#include "platform/detail/system_win32.h"
#include "platform/text_raster/text_raster.h"
#include "platform/toast/toast.h"

namespace tw::platform {

using detail::Com;

struct FontCache::Library {
  Com<IDWriteFactory> factory;
};

FontCache::FontCache(FontSource source) : source_(source) {}
FontCache::~FontCache() {
  fonts_.clear();  // before the factory that made them
}

namespace {

// Glyph images of one face at one size, made on first use. The face is held
// so that its address stays a valid key.
struct GlyphImage {
  std::int32_t left = 0;  // from the pen
  std::int32_t top = 0;   // from the baseline, down
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> coverage{};
};

class GlyphImages {
 public:
  explicit GlyphImages(IDWriteFactory* factory) : factory_(factory) {}

  // The image of glyph `index` of `face` at `em` pixels; null when the
  // system cannot render it, or for one with no ink.
  const GlyphImage* get(IDWriteFontFace* face, float em, std::uint16_t index) {
    // `em` is not part of the key: an image keeps the size of the first request for it, so one
    // object may serve only one size per face.
    const Key key{face, index};
    if (auto it = images_.find(key); it != images_.end()) return image_or_null(it->second);
    // Without this reference a released face's address could be given to a new face, which would
    // then find the old one's images.
    if (!faces_.contains(face)) faces_.emplace(face, Com<IDWriteFontFace>::retain(face));
    // Empty results are stored as well, so a blank or failed glyph is not rendered again. Map
    // nodes do not move, so the returned pointer survives later insertions.
    return image_or_null(images_.emplace(key, render(face, em, index)).first->second);
  }

 private:
  using Key = std::pair<IDWriteFontFace*, std::uint16_t>;

  static const GlyphImage* image_or_null(const GlyphImage& g) {
    return g.coverage.empty() ? nullptr : &g;
  }

  GlyphImage render(IDWriteFontFace* face, float em, std::uint16_t index) const {
    // A run of one glyph with its origin at 0,0: the bounds then come out relative to the pen, and
    // one image serves wherever the glyph is placed.
    const FLOAT advance = 0;
    DWRITE_GLYPH_RUN run{};
    run.fontFace = face;
    run.fontEmSize = em;
    run.glyphCount = 1;
    run.glyphIndices = &index;
    run.glyphAdvances = &advance;
    Com<IDWriteGlyphRunAnalysis> analysis;
    if (FAILED(factory_->CreateGlyphRunAnalysis(&run, 1.0f, nullptr, DWRITE_RENDERING_MODE_NATURAL,
                                                DWRITE_MEASURING_MODE_NATURAL, 0.0f, 0.0f,
                                                analysis.out()))) {
      return {};
    }
    // Grey antialiasing comes as three equal values a pixel.
    RECT bounds{};
    // A glyph with no ink, such as a space, gives an empty rectangle. Leaving here also keeps the
    // size arithmetic below away from zero or negative sides.
    if (FAILED(analysis->GetAlphaTextureBounds(DWRITE_TEXTURE_CLEARTYPE_3x1, &bounds)) ||
        bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
      return {};
    }
    GlyphImage g{.left = bounds.left,
                 .top = bounds.top,
                 .width = bounds.right - bounds.left,
                 .height = bounds.bottom - bounds.top};
    const std::size_t pixels = static_cast<std::size_t>(g.width) * g.height;
    std::vector<std::uint8_t> rgb(pixels * 3);
    if (FAILED(analysis->CreateAlphaTexture(DWRITE_TEXTURE_CLEARTYPE_3x1, &bounds, rgb.data(),
                                            static_cast<UINT32>(rgb.size())))) {
      return {};
    }
    g.coverage.resize(pixels);
    bool ink = false;
    for (std::size_t i = 0; i < pixels; ++i) {
      // The mean of the three values, rounded to nearest: 10, 11, 11 add up to 32 and give 33 / 3
      // = 11, while 10, 10, 11 give 32 / 3 = 10. Full coverage, 765, gives 255 and still fits a
      // byte.
      const unsigned sum = rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2];
      g.coverage[i] = static_cast<std::uint8_t>((sum + 1) / 3);
      ink = ink || g.coverage[i] != 0;
    }
    // An image of zeros alone counts as blank; empty coverage is what image_or_null() turns into
    // null.
    if (!ink) g.coverage.clear();
    return g;
  }

  IDWriteFactory* factory_;
  std::map<IDWriteFontFace*, Com<IDWriteFontFace>> faces_;
  std::map<Key, GlyphImage> images_;
};

// COM interfaces have no virtual destructor: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Collects the glyph runs a layout draws as placed glyphs.
class RunCollector final : public IDWriteTextRenderer {
 public:
  RunCollector(GlyphImages& images, ShapedText& out) : images_(images), out_(out) {}

  // Lives on the stack for one Draw: no counting, no other interfaces.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWritePixelSnapping) ||
        iid == __uuidof(IDWriteTextRenderer)) {
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // FALSE leaves pixel snapping on. With the identity transform and one pixel per DIP below,
  // layout coordinates are plain pixels.
  HRESULT STDMETHODCALLTYPE IsPixelSnappingDisabled(void*, WINBOOL* disabled) override {
    *disabled = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentTransform(void*, DWRITE_MATRIX* m) override {
    *m = DWRITE_MATRIX{1, 0, 0, 1, 0, 0};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPixelsPerDip(void*, FLOAT* ppd) override {
    *ppd = 1.0f;
    return S_OK;
  }

  // Walks the run's glyphs from the baseline origin. An odd bidi level means right to left: the
  // origin is then the right edge, and the pen steps back before a glyph is placed rather than
  // forward after it. With x = 50 and advances 10 and 8, left to right places glyphs at 50 and 60,
  // right to left at 40 and 32.
  HRESULT STDMETHODCALLTYPE DrawGlyphRun(void*, FLOAT x, FLOAT y, DWRITE_MEASURING_MODE,
                                         const DWRITE_GLYPH_RUN* run,
                                         const DWRITE_GLYPH_RUN_DESCRIPTION*, IUnknown*) override {
    const float direction = (run->bidiLevel & 1) != 0 ? -1.0f : 1.0f;
    float pen = x;
    for (UINT32 i = 0; i < run->glyphCount; ++i) {
      const float advance = run->glyphAdvances != nullptr ? run->glyphAdvances[i] : 0.0f;
      if (direction < 0) pen -= advance;
      float gx = pen;
      float gy = y;
      if (run->glyphOffsets != nullptr) {
        gx += direction * run->glyphOffsets[i].advanceOffset;
        gy -= run->glyphOffsets[i].ascenderOffset;
      }
      if (const GlyphImage* g = images_.get(run->fontFace, run->fontEmSize, run->glyphIndices[i])) {
        // The pen stays fractional and just the placed position is rounded: advances of 7.4 put
        // three glyphs at 0, 7 and 15, where rounding the advances first would give 0, 7 and 14.
        out_.glyphs.push_back({static_cast<std::int32_t>(std::lround(gx)) + g->left,
                               static_cast<std::int32_t>(std::lround(gy)) + g->top, g->width,
                               g->height, g->coverage.data()});
      }
      if (direction > 0) pen += advance;
    }
    return S_OK;
  }
  // Accepted and ignored, as are the two callbacks below: shape() puts no underline, strikethrough
  // or inline object on its layout.
  HRESULT STDMETHODCALLTYPE DrawUnderline(void*, FLOAT, FLOAT, const DWRITE_UNDERLINE*,
                                          IUnknown*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawStrikethrough(void*, FLOAT, FLOAT, const DWRITE_STRIKETHROUGH*,
                                              IUnknown*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DrawInlineObject(void*, FLOAT, FLOAT, IDWriteInlineObject*, WINBOOL,
                                             WINBOOL, IUnknown*) override {
    return S_OK;
  }

 private:
  GlyphImages& images_;
  ShapedText& out_;
};

#pragma GCC diagnostic pop

// A face at a pixel size and weight. The layout falls back per character to the
// system's choice where the face lacks one, or the face is not installed.
class DirectWriteFont final : public TextFont {
 public:
  DirectWriteFont(IDWriteFactory* factory, Com<IDWriteTextFormat> format, std::uint32_t size)
      : factory_(factory), format_(std::move(format)), size_(size), images_(factory) {}

  Result<ShapedText> shape(std::string_view utf8) override {
    const std::wstring text = detail::to_wide(utf8);
    Com<IDWriteTextLayout> layout;
    // The box is far larger than a label, so that its edges do not limit the line; the real size
    // is read from the metrics afterwards.
    HRESULT hr = factory_->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()),
                                            format_.get(), 1e6f, 1e6f, layout.out());
    if (FAILED(hr)) return std::unexpected(hresult_error(hr, "laying out the label text"));
    ShapedText out;
    RunCollector collector(images_, out);
    hr = layout->Draw(nullptr, &collector, 0.0f, 0.0f);
    if (FAILED(hr)) return std::unexpected(hresult_error(hr, "drawing the label text"));
    DWRITE_TEXT_METRICS metrics{};
    hr = layout->GetMetrics(&metrics);
    if (FAILED(hr)) return std::unexpected(hresult_error(hr, "measuring the label text"));
    // The width counts trailing spaces, and both sides round up so that a fraction of a pixel
    // still gets room: 41.2 becomes 42.
    out.extent = {static_cast<std::int32_t>(std::ceil(metrics.widthIncludingTrailingWhitespace)),
                  static_cast<std::int32_t>(std::ceil(metrics.height))};
    auto clusters = glyph_clusters(layout.get(), text);
    if (!clusters) return std::unexpected(std::move(clusters).error());
    out.partial_extents = detail::pen_stops(utf8, *clusters, out.extent.width);
    return out;
  }
  std::uint32_t pixel_size() const override { return size_; }
  std::int32_t line_height() const override { return line_height_; }

  // The extent height of an empty text: the line height of the format's face.
  [[nodiscard]] Result<void> measure_line() {
    // An empty layout still has the height of one line. open_installed() calls this once; until
    // then line_height() returns 0.
    auto empty = shape("");
    if (!empty) return std::unexpected(std::move(empty).error());
    line_height_ = empty->extent.height;
    return {};
  }

 private:
  // The layout's clusters in text order, counted in code points of `text`.
  static Result<std::vector<detail::GlyphCluster>> glyph_clusters(IDWriteTextLayout* layout,
                                                                  std::wstring_view text) {
    UINT32 count = 0;
    // Called first without a buffer to learn the count. An empty text has no clusters, so that
    // call already succeeds and the second is skipped.
    HRESULT hr = layout->GetClusterMetrics(nullptr, 0, &count);
    std::vector<DWRITE_CLUSTER_METRICS> metrics(count);
    if (hr == E_NOT_SUFFICIENT_BUFFER) {
      hr = layout->GetClusterMetrics(metrics.data(), count, &count);
    }
    if (FAILED(hr)) return std::unexpected(hresult_error(hr, "measuring the label's characters"));
    std::vector<detail::GlyphCluster> out;
    out.reserve(count);
    std::size_t unit = 0;
    for (UINT32 i = 0; i < count && i < metrics.size(); ++i) {
      detail::GlyphCluster cluster{0, metrics[i].width};
      // `length` counts UTF-16 units, while `chars` counts code points: a surrogate pair has
      // length 2 but adds 1 character, a letter with a separate combining mark adds 2. `unit` runs
      // on across clusters, and its bound keeps a length from reading past the text.
      for (UINT32 k = 0; k < metrics[i].length && unit < text.size(); ++k, ++unit) {
        // The second unit of a pair is not a character of its own.
        if (text[unit] < 0xDC00 || text[unit] > 0xDFFF) ++cluster.chars;
      }
      out.push_back(cluster);
    }
    return out;
  }

  IDWriteFactory* factory_;
  Com<IDWriteTextFormat> format_;
  std::uint32_t size_;
  GlyphImages images_;
  std::int32_t line_height_ = 0;
};

// FindFamilyName also succeeds for a name that is not there and reports that through `found`, so
// both are tested.
bool has_family(IDWriteFontCollection* fonts, const std::wstring& family) {
  UINT32 index = 0;
  BOOL found = FALSE;
  return SUCCEEDED(fonts->FindFamilyName(family.c_str(), &index, &found)) && found;
}

// Whether the family's regular face draws `c`.
bool family_draws(IDWriteFontCollection* fonts, UINT32 index, UINT32 c) {
  Com<IDWriteFontFamily> family;
  Com<IDWriteFont> font;
  BOOL exists = FALSE;
  // The order matters: a call fills the interface that the next one uses, and && stops at the
  // first failure.
  return SUCCEEDED(fonts->GetFontFamily(index, family.out())) &&
         SUCCEEDED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL,
                                                DWRITE_FONT_STRETCH_NORMAL,
                                                DWRITE_FONT_STYLE_NORMAL, font.out())) &&
         SUCCEEDED(font->HasCharacter(c, &exists)) && exists;
}

std::wstring family_name(IDWriteFontCollection* fonts, UINT32 index) {
  Com<IDWriteFontFamily> family;
  Com<IDWriteLocalizedStrings> names;
  UINT32 length = 0;
  if (FAILED(fonts->GetFontFamily(index, family.out())) ||
      FAILED(family->GetFamilyNames(names.out())) || FAILED(names->GetStringLength(0, &length))) {
    return {};
  }
  // The reported length leaves out the terminator but GetString writes it, so the buffer has one
  // unit more, which the resize takes off again.
  std::wstring name(length + 1, L'\0');
  if (FAILED(names->GetString(0, name.data(), length + 1))) return {};
  name.resize(length);
  return name;
}

// The family the layout starts from: the face when it is installed, else
// the system's message font, else the first family with Latin letters. The
// layout's own fallback only fills characters a present family lacks (and
// Wine's has no choice for Latin text at all).
std::wstring base_family(IDWriteFactory* factory, std::string_view face) {
  std::wstring wanted = detail::to_wide(face);
  Com<IDWriteFontCollection> fonts;
  // When the collection cannot be had there is nothing to search, so the wanted name is returned
  // unchecked. The || keeps has_family() from using an empty `fonts`.
  if (FAILED(factory->GetSystemFontCollection(fonts.out(), FALSE)) ||
      has_family(fonts.get(), wanted)) {
    return wanted;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    std::wstring message(metrics.lfMessageFont.lfFaceName);
    if (has_family(fonts.get(), message)) return message;
  }
  // Stops at the first family that both draws 'A' and gives a readable name; when none does, the
  // wanted name goes back after all.
  for (UINT32 i = 0; i < fonts->GetFontFamilyCount(); ++i) {
    if (family_draws(fonts.get(), i, U'A')) {
      if (std::wstring name = family_name(fonts.get(), i); !name.empty()) return name;
    }
  }
  return wanted;
}

}  // namespace

void FontCache::note_request(std::string_view, std::uint32_t, FontWeight) {}

Result<std::unique_ptr<TextFont>> FontCache::open_installed(std::string_view face,
                                                            std::uint32_t pixel_size,
                                                            FontWeight weight) {
  if (!library_) {
    auto lib = std::make_unique<Library>();
    const HRESULT hr = ::DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                             reinterpret_cast<IUnknown**>(lib->factory.out()));
    if (FAILED(hr)) {
      return std::unexpected(
          hresult_error(hr, "DirectWrite cannot start", ErrorCode::kUnsupported));
    }
    // Stored after success alone, so a failed start is tried again on the next call.
    library_ = std::move(lib);
  }
  Com<IDWriteTextFormat> format;
  // `weight` is passed by its numeric value, so FontWeight's values have to lie on DirectWrite's
  // scale. The size is in DIPs, which RunCollector equates with pixels.
  const HRESULT hr = library_->factory->CreateTextFormat(
      base_family(library_->factory.get(), face).c_str(), nullptr,
      static_cast<DWRITE_FONT_WEIGHT>(weight), DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
      static_cast<FLOAT>(pixel_size), L"", format.out());
  if (FAILED(hr)) {
    return std::unexpected(
        hresult_error(hr, "no font for the face " + std::string(face), ErrorCode::kNotFound));
  }
  (void)format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
  auto font =
      std::make_unique<DirectWriteFont>(library_->factory.get(), std::move(format), pixel_size);
  if (auto measured = font->measure_line(); !measured) {
    return std::unexpected(std::move(measured).error());
  }
  return font;
}

}  // namespace tw::platform
