/*
 * Shapes and rasterises text with HarfBuzz and FreeType from font files at fixed paths.
 * open_installed() starts FreeType once, turns the face name into a chain of files, opens them at
 * the pixel size and hands them to an InstalledFont. Its shape() splits the text into runs by the
 * first face that has the character, shapes run after run with one shared pen, and places the
 * glyph images that FaceAtSize renders and caches. Placed glyphs carry pointers into those caches,
 * so they are good only while the font lives.
 */
#include "platform/text_raster/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/detail/pen_stops.h"
#include "platform/detail/state.h"
#include "platform/text/utf16.h"

namespace tw::platform {

// ---- face table -------------------------------------------------------------

namespace {

struct FaceFiles {
  std::string_view face;    // the face name windows ask for
  std::string_view family;  // the family inside the Noto CJK collection
};

// Interface faces of the CJK languages; every other face is DejaVu Sans.
constexpr std::array<FaceFiles, 4> kCjkFaces{{
    {"Microsoft YaHei UI", "Noto Sans CJK SC"},
    {"Microsoft JhengHei UI", "Noto Sans CJK TC"},
    {"Yu Gothic UI", "Noto Sans CJK JP"},
    {"Malgun Gothic", "Noto Sans CJK KR"},
}};

// Where Debian's fonts-noto-cjk and fonts-dejavu-core put their files.
constexpr std::string_view kNotoRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr std::string_view kNotoBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr std::string_view kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::string_view kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyphs a face lacks come from here (Chinese names under a Latin interface).
constexpr std::string_view kCjkFallbackFamily = "Noto Sans CJK SC";

bool file_exists(std::string_view path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::optional<FontFile> noto_file(std::string_view family, bool bold) {
  const std::string_view path = bold ? kNotoBold : kNotoRegular;
  if (!file_exists(path)) return std::nullopt;
  return FontFile{std::string(path), std::string(family)};
}

Result<FontFile> dejavu_file(bool bold) {
  const std::string_view path = bold ? kDejaVuBold : kDejaVuRegular;
  if (!file_exists(path)) {
    return fail(ErrorCode::kNotFound, fmt::format("font file {} is not installed", path));
  }
  // The empty family tells open_face() to take the first face of the file, and tells face_chain()
  // that this is not a CJK face.
  return FontFile{std::string(path), {}};
}

}  // namespace

// Resolves in two steps: a listed CJK face gives its collection family if that file exists, and
// everything else ends at dejavu_file(). For example "Yu Gothic UI" in bold gives kNotoBold with
// "Noto Sans CJK JP", or kDejaVuBold when the collection is absent. An error therefore means that
// the DejaVu file is missing.
Result<FontFile> installed_font_file(std::string_view face, bool bold) {
  const auto cjk = std::find_if(kCjkFaces.begin(), kCjkFaces.end(),
                                [&](const FaceFiles& f) { return f.face == face; });
  if (cjk != kCjkFaces.end()) {
    if (auto noto = noto_file(cjk->family, bold)) return *noto;
  }
  return dejavu_file(bold);
}

// ---- installed fonts --------------------------------------------------------

struct FontCache::Library {
  FT_Library ft = nullptr;
  ~Library() {
    // FT_Done_FreeType also discards the faces still open, so a FaceAtSize has to be destroyed
    // before this runs.
    if (ft != nullptr) FT_Done_FreeType(ft);
  }
};

namespace {

// Rounds 26.6 fixed point, 64 units to the pixel, up to whole pixels: 65 gives (65 + 63) >> 6 = 2,
// while 64 stays 1.
std::int32_t ceil_26_6(FT_Pos v) {
  return static_cast<std::int32_t>((v + 63) >> 6);
}

// Rounds to the nearest pixel, halves upward: 95 gives 1, 96 gives 2 and -32 gives 0.
std::int32_t round_26_6(FT_Pos v) {
  return static_cast<std::int32_t>((v + 32) >> 6);
}

// Opens the face of `file` (the named family of a collection) at `size` pixels.
Result<FT_Face> open_face(FT_Library ft, const FontFile& file, std::uint32_t size) {
  FT_Face probe = nullptr;
  if (FT_New_Face(ft, file.path.c_str(), 0, &probe) != 0) {
    return fail(ErrorCode::kIo, fmt::format("cannot open font file {}", file.path));
  }
  if (!file.family.empty()) {
    // Face 0 serves here just to learn how many faces the collection has; it is closed, and the
    // members are opened in turn until one has the wanted family.
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    probe = nullptr;
    for (FT_Long i = 0; i < count && probe == nullptr; ++i) {
      FT_Face f = nullptr;
      if (FT_New_Face(ft, file.path.c_str(), i, &f) != 0) continue;
      if (f->family_name != nullptr && file.family == f->family_name) {
        probe = f;
      } else {
        FT_Done_Face(f);
      }
    }
    if (probe == nullptr) {
      return fail(ErrorCode::kNotFound,
                  fmt::format("font file {} holds no {}", file.path, file.family));
    }
  }
  if (FT_Set_Pixel_Sizes(probe, 0, size) != 0) {
    FT_Done_Face(probe);
    return fail(ErrorCode::kUnsupported, fmt::format("font {} has no size {}", file.path, size));
  }
  return probe;
}

// One face at one size with its HarfBuzz font and its rendered glyphs.
class FaceAtSize {
 public:
  // Takes over the caller's reference to `face`, and the HarfBuzz font takes one of its own, so
  // the destructor drops both. The pixel size must be set beforehand, because the HarfBuzz font
  // reads its scale from the face when it is created.
  explicit FaceAtSize(FT_Face face) : face_(face), hb_(hb_ft_font_create_referenced(face)) {}
  ~FaceAtSize() {
    hb_font_destroy(hb_);
    FT_Done_Face(face_);
  }
  FaceAtSize(const FaceAtSize&) = delete;
  FaceAtSize& operator=(const FaceAtSize&) = delete;

  bool has_glyph(char32_t c) const { return FT_Get_Char_Index(face_, c) != 0; }
  hb_font_t* hb() const { return hb_; }
  FT_Face face() const { return face_; }

  struct Glyph {
    std::int32_t left = 0;  // from the pen
    std::int32_t top = 0;   // above the baseline
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> coverage;
  };
  // The rendered glyph `id`, made on first use; null when it cannot be rendered.
  const Glyph* glyph(std::uint32_t id) {
    // The map's nodes do not move when it grows, so a returned pointer, and the coverage behind
    // it, stays valid as more glyphs are added.
    if (auto it = glyphs_.find(id); it != glyphs_.end()) return &it->second;
    if (FT_Load_Glyph(face_, id, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      return nullptr;
    }
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<std::int32_t>(bm.width);
    g.height = static_cast<std::int32_t>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    for (std::int32_t y = 0; y < g.height; ++y) {
      // `pitch` is the distance in bytes between rows and can exceed the width, so rows are copied
      // one at a time into a tightly packed buffer. A blank glyph such as a space has no rows and
      // leaves the coverage empty.
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      std::copy_n(row, g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
    return &glyphs_.emplace(id, std::move(g)).first->second;
  }

 private:
  FT_Face face_;
  hb_font_t* hb_;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

class InstalledFont final : public TextFont {
 public:
  // `faces` must not be empty: the first one sets the ascent and line height, also for text that a
  // fallback face draws. The descender is negative below the baseline, hence the sign change:
  // ascender 950 and descender -250 give 15 + 4 = 19.
  InstalledFont(std::vector<std::unique_ptr<FaceAtSize>> faces, std::uint32_t size)
      : faces_(std::move(faces)), size_(size), buffer_(hb_buffer_create()) {
    const FT_Size_Metrics& m = faces_.front()->face()->size->metrics;
    ascent_ = ceil_26_6(m.ascender);
    height_ = ascent_ + ceil_26_6(-m.descender);
  }
  ~InstalledFont() override { hb_buffer_destroy(buffer_); }
  InstalledFont(const InstalledFont&) = delete;
  InstalledFont& operator=(const InstalledFont&) = delete;

  Result<ShapedText> shape(std::string_view utf8) override {
    const std::u32string text = to_utf32(utf8);
    ShapedText out;
    FT_Pos pen = 0;
    // The advance of the cluster that starts at each code point, if one does.
    std::vector<std::optional<FT_Pos>> cluster_advance(text.size());
    // Runs of characters that the same face draws; the first face is the
    // asked-for one, the others fill its gaps.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t face = face_for(text[start]);
      std::size_t end = start + 1;
      while (end < text.size() && face_for(text[end]) == face) ++end;
      shape_run(text, start, end, *faces_[face], pen, out, cluster_advance);
      start = end;
    }
    out.extent = {ceil_26_6(pen), height_};
    std::vector<detail::GlyphCluster> clusters;
    for (const std::optional<FT_Pos>& advance : cluster_advance) {
      // A code point without an advance of its own, such as a mark merged into the letter before
      // it, joins the previous cluster. Advances {640, none, 320} give two clusters: 2 characters
      // 10.0 wide and 1 character 5.0 wide. The test for an empty list gives a first code point
      // without an advance a cluster to sit in.
      if (advance || clusters.empty()) {
        clusters.push_back({0, static_cast<double>(advance.value_or(0)) / 64.0});
      }
      ++clusters.back().chars;
    }
    out.partial_extents = detail::pen_stops(utf8, clusters, out.extent.width);
    return out;
  }
  std::uint32_t pixel_size() const override { return size_; }
  std::int32_t line_height() const override { return height_; }

 private:
  std::size_t face_for(char32_t c) const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      if (faces_[i]->has_glyph(c)) return i;
    }
    return 0;  // drawn as the asked-for face's missing-glyph box
  }

  void shape_run(const std::u32string& text, std::size_t start, std::size_t end, FaceAtSize& face,
                 FT_Pos& pen, ShapedText& out,
                 std::vector<std::optional<FT_Pos>>& cluster_advance) {
    hb_buffer_clear_contents(buffer_);
    // The whole text is passed with the run as a window into it, so HarfBuzz sees the neighbouring
    // characters as context and numbers clusters from the start of the text, not of the run.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(end - start));
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(face.hb(), buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
    for (unsigned i = 0; i < count; ++i) {
      // After shaping, `codepoint` holds a glyph index of this face, not a character. Blank glyphs
      // are not placed but still move the pen.
      if (const auto* g = face.glyph(info[i].codepoint); g != nullptr && !g->coverage.empty()) {
        // Rows count down from the top of the line while offsets and `top` count up from the
        // baseline, so both are subtracted: ascent 15, offset 0 and top 11 put the image at row 4.
        // The pen itself is never rounded, so fractions do not add up into drift.
        out.glyphs.push_back({round_26_6(pen + pos[i].x_offset) + g->left,
                              ascent_ - round_26_6(pos[i].y_offset) - g->top, g->width, g->height,
                              g->coverage.data()});
      }
      pen += pos[i].x_advance;
      // Clusters are code point indices into the whole text.
      if (info[i].cluster < cluster_advance.size()) {
        // Several glyphs can share a cluster, so their advances add up. Storing by index also
        // restores text order where a right-to-left run comes out reversed.
        std::optional<FT_Pos>& advance = cluster_advance[info[i].cluster];
        advance = advance.value_or(0) + pos[i].x_advance;
      }
    }
  }

  std::vector<std::unique_ptr<FaceAtSize>> faces_;
  std::uint32_t size_;
  hb_buffer_t* buffer_;
  std::int32_t ascent_ = 0;
  std::int32_t height_ = 0;
};

// The face files for `face`: the asked-for one, then the other family for
// the characters it lacks, where installed.
Result<std::vector<FontFile>> face_chain(std::string_view face, bool bold) {
  auto primary = installed_font_file(face, bold);
  if (!primary) return std::unexpected(std::move(primary).error());
  std::vector<FontFile> chain{*primary};
  // An empty family means installed_font_file() chose the DejaVu file, so the CJK collection backs
  // it up, and the other way round. A missing backup file is not an error; the chain is then one
  // file long.
  if (primary->family.empty()) {
    if (auto noto = noto_file(kCjkFallbackFamily, bold)) chain.push_back(*noto);
  } else if (auto dejavu = dejavu_file(bold)) {
    chain.push_back(*dejavu);
  }
  return chain;
}

}  // namespace

FontCache::FontCache(FontSource source) : source_(source) {}
FontCache::~FontCache() {
  fonts_.clear();  // before the library that made them
}

void FontCache::note_request(std::string_view face, std::uint32_t pixel_size, FontWeight weight) {
  // Fonts work without a desktop too; then nothing is kept.
  detail::State* s = detail::live_state();
  if (s == nullptr) return;
  std::lock_guard lock(s->mutex);
  s->logs.fonts.push_back({std::string(face), pixel_size, weight});
}

Result<std::unique_ptr<TextFont>> FontCache::open_installed(std::string_view face,
                                                            std::uint32_t pixel_size,
                                                            FontWeight weight) {
  if (!library_) {
    auto lib = std::make_unique<Library>();
    if (FT_Init_FreeType(&lib->ft) != 0) {
      lib->ft = nullptr;
      return fail(ErrorCode::kUnsupported, "FreeType cannot start");
    }
    library_ = std::move(lib);
  }
  auto chain = face_chain(face, weight != FontWeight::kRegular);
  if (!chain) return std::unexpected(std::move(chain).error());
  std::vector<std::unique_ptr<FaceAtSize>> faces;
  for (const FontFile& file : *chain) {
    auto opened = open_face(library_->ft, file, pixel_size);
    if (!opened) {
      // No face open yet means this is the asked-for one, and its failure fails the call. This
      // also guarantees InstalledFont a non-empty list with the asked-for face in front.
      if (faces.empty()) return std::unexpected(std::move(opened).error());
      continue;  // a missing fallback only loses its characters
    }
    faces.push_back(std::make_unique<FaceAtSize>(*opened));
  }
  return std::make_unique<InstalledFont>(std::move(faces), pixel_size);
}

}  // namespace tw::platform
