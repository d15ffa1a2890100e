/*
 * Encodes and decodes PNG in memory through libpng's callback interface. A caller such as
 * encode_rows or decode_png owns a Context, the libpng structs and the pixel buffers, then passes
 * raw pointers to write_all, read_header or read_rows, which arm the jump. The read and write
 * callbacks move bytes between libpng and the Context. On an error on_error stores the message in
 * the same Context and jumps, the armed function returns false, and the caller turns the message
 * into an Error. Pixels are straight on the encoding side and premultiplied once decode_png
 * returns them.
 */
#include "core/shell/png/png.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <string>
#include <string_view>

namespace tw::png {
namespace {

// libpng reports failures by longjmp. Every function that arms the jump
// keeps only trivially destructible locals, and everything that owns memory
// lives in the caller, so a jump skips no destructor.
struct Context {
  std::array<char, 256> message{};
  std::span<const std::uint8_t> input;
  // Count of input bytes already handed out; it never passes input.size(), which read_bytes relies
  // on when it subtracts.
  std::size_t read_at = 0;
  std::vector<std::uint8_t>* output = nullptr;
};

// Works because both create calls pass the Context as libpng's error pointer; the read and write
// callbacks get the same object through the I/O pointer.
Context& context_of(png_structp png) {
  return *static_cast<Context*>(png_get_error_ptr(png));
}

// Must not return, as libpng does not expect to go on after an error. The text is copied, cut to
// 255 characters plus the terminator, because the caller reads it after the jump.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  Context& ctx = context_of(png);
  const std::string_view text = message != nullptr ? message : "libpng failed";
  const std::size_t n = std::min(text.size(), ctx.message.size() - 1);
  std::memcpy(ctx.message.data(), text.data(), n);
  ctx.message[n] = '\0';
  // Lands in the setjmp of the function armed last. Once that function has returned its jump
  // buffer is dead, so a libpng call that can fail belongs after a setjmp in a function still
  // running.
  png_longjmp(png, 1);
}

// Given to libpng in place of its default handler, which prints to stderr; work goes on after a
// warning.
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
  auto& ctx = *static_cast<Context*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding to read_at, so a huge count cannot wrap. With 100
  // bytes, 90 of them read, a request for 20 finds 10 left and fails. png_error does not return,
  // so the copy below is not reached.
  if (ctx.input.size() - ctx.read_at < count) png_error(png, "the file is cut off");
  std::memcpy(out, ctx.input.data() + ctx.read_at, count);
  ctx.read_at += count;
}

void write_bytes(png_structp png, png_bytep data, png_size_t count) {
  auto& ctx = *static_cast<Context*>(png_get_io_ptr(png));
  ctx.output->insert(ctx.output->end(), data, data + count);
}

// A null flush callback would make libpng use its stdio flush, which takes the I/O pointer for a
// FILE*.
void flush_nothing(png_structp) {}

// Only meaningful after an armed function has returned false, when on_error has filled the
// message.
Error bad_file(const Context& ctx) {
  return Error(ErrorCode::kInvalidArgument, std::string("bad PNG file: ") + ctx.message.data());
}

// A palette and its alphas, for the indexed form.
struct Palette {
  std::array<png_color, 256> colours{};
  std::array<png_byte, 256> alphas{};
  // Entries in use, counted from the front of both arrays; colours[i] and alphas[i] belong
  // together.
  int size = 0;
};

// The palette decides the row format: without one a row holds 4 bytes per pixel, with one a single
// index byte.
bool write_all(png_structp png, png_infop info, std::int32_t width, std::int32_t height,
               png_bytepp rows, const Palette* palette = nullptr) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Both chunks must be set before png_write_info, which writes what precedes the picture data.
  if (palette) {
    png_set_PLTE(png, info, palette->colours.data(), palette->size);
    png_set_tRNS(png, info, palette->alphas.data(), palette->size, nullptr);
  }
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Reads up to the first picture data and sets the transformations to 8-bit
// B, G, R, A.
bool read_header(png_structp png, png_infop info, Header& header) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Must precede png_read_info, so that a header with a longer side already fails there.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  png_set_expand(png);  // palettes and their transparency, grey below 8 bits
  png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque alpha only to pictures that have none after expansion, so every pixel takes 4
  // bytes.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  // Has to be requested before png_read_update_info; png_read_image then merges the passes of an
  // interlaced file into whole rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // decode_png gives each row exactly width × 4 bytes, so a longer row would be written past its
  // end. The error jumps back to the setjmp above.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(header.width) * 4) {
    png_error(png, "unexpected row layout");
  }
  return true;
}

bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

// Frees the libpng structs on every way out, also when one is still null. Declare it after the
// Context they point to, so that they go first.
struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct WriteStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteStructs() { png_destroy_write_struct(&png, &info); }
};

// Adding 127 rounds to nearest: 201 at alpha 128 gives (25728 + 127) / 255 = 101, where plain
// truncation gives 100. The result never exceeds the alpha.
std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>((unsigned{c} * a + 127) / 255);
}

}  // namespace

namespace {

// Expects sides of at least 1 and width × height × bytes_per_pixel bytes; both callers check this
// with sized first.
Result<std::vector<std::uint8_t>> encode_rows(std::int32_t width, std::int32_t height,
                                              std::span<const std::uint8_t> bytes,
                                              std::size_t bytes_per_pixel, const Palette* palette) {
  std::vector<std::uint8_t> out;
  Context ctx;
  ctx.output = &out;
  WriteStructs s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, on_error, on_warning);
  if (s.png == nullptr) return fail(ErrorCode::kInternal, "libpng could not start");
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return fail(ErrorCode::kInternal, "libpng could not start");
  png_set_write_fn(s.png, &ctx, write_bytes, flush_nothing);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  const std::size_t stride = static_cast<std::size_t>(width) * bytes_per_pixel;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // libpng's row type is not const; it only reads the rows.
    rows[y] = const_cast<png_bytep>(bytes.data() + y * stride);
  }
  if (!write_all(s.png, s.info, width, height, rows.data(), palette)) {
    return fail(ErrorCode::kInternal, std::string("encoding a PNG failed: ") + ctx.message.data());
  }
  return out;
}

// The sign tests matter: converted to std::size_t, -1 × -1 would wrap to 1 and match a 4-byte
// buffer.
bool sized(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rgba) {
  return width >= 1 && height >= 1 &&
         rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_png(std::int32_t width, std::int32_t height,
                                             std::span<const std::uint8_t> rgba) {
  if (!sized(width, height, rgba)) {
    return fail(ErrorCode::kInvalidArgument, "the image size does not match its pixels");
  }
  return encode_rows(width, height, rgba, 4, nullptr);
}

Result<std::vector<std::uint8_t>> encode_indexed_png(std::int32_t width, std::int32_t height,
                                                     std::span<const std::uint8_t> rgba) {
  if (!sized(width, height, rgba)) {
    return fail(ErrorCode::kInvalidArgument, "the image size does not match its pixels");
  }
  Palette palette;
  std::vector<std::uint32_t> seen;  // R, G, B, A packed, in palette order
  std::vector<std::uint8_t> indices(rgba.size() / 4);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::uint32_t v = std::uint32_t{rgba[i * 4]} << 24 |
                            std::uint32_t{rgba[i * 4 + 1]} << 16 |
                            std::uint32_t{rgba[i * 4 + 2]} << 8 | rgba[i * 4 + 3];
    // The alpha is part of the key, so one colour with two alphas takes two entries. The search is
    // linear but covers at most 256 values.
    auto at = std::ranges::find(seen, v);
    if (at == seen.end()) {
      // Checked before an entry is added, so indices stay within 0 to 255 and the cast to a byte
      // below loses nothing.
      if (seen.size() == palette.colours.size()) {
        return fail(ErrorCode::kInvalidArgument, "more than 256 colours for a palette PNG");
      }
      palette.colours[seen.size()] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
      palette.alphas[seen.size()] = rgba[i * 4 + 3];
      seen.push_back(v);
      // push_back may have moved the storage, so the iterator is taken anew.
      at = seen.end() - 1;
    }
    indices[i] = static_cast<std::uint8_t>(at - seen.begin());
  }
  palette.size = static_cast<int>(seen.size());
  return encode_rows(width, height, indices, 1, &palette);
}

Result<Image> decode_png(std::span<const std::uint8_t> bytes) {
  // The length test comes first because png_sig_cmp reads 8 bytes. read_at stays 0, as libpng
  // reads the signature again itself.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    return fail(ErrorCode::kInvalidArgument, "not a PNG file");
  }
  Context ctx;
  ctx.input = bytes;
  ReadStructs s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, on_error, on_warning);
  if (s.png == nullptr) return fail(ErrorCode::kInternal, "libpng could not start");
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return fail(ErrorCode::kInternal, "libpng could not start");
  png_set_read_fn(s.png, &ctx, read_bytes);

  Header header;
  if (!read_header(s.png, s.info, header)) return std::unexpected(bad_file(ctx));
  // Runs before the buffers are allocated and caps the BGRA bytes at 2^27. 8192 × 4096 is exactly
  // kMaxPixels and passes; 16384 × 16384 has allowed sides but too many pixels.
  if (header.width < 1 || header.height < 1 || header.width > kMaxSide ||
      header.height > kMaxSide ||
      std::int64_t{header.width} * std::int64_t{header.height} > kMaxPixels) {
    return fail(ErrorCode::kInvalidArgument, "the PNG picture is too large");
  }
  const std::size_t width = header.width;
  const std::size_t height = header.height;
  std::vector<std::uint8_t> bgra(width * height * 4);
  std::vector<png_bytep> rows(height);
  // The row pointers aim into bgra, which must not be resized until read_rows is done.
  for (std::size_t y = 0; y < height; ++y) rows[y] = bgra.data() + y * width * 4;
  if (!read_rows(s.png, s.info, rows.data())) return std::unexpected(bad_file(ctx));

  Image image{.width = static_cast<std::int32_t>(width),
              .height = static_cast<std::int32_t>(height),
              .pixels = std::vector<raster::Pixel>(width * height)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint8_t* p = bgra.data() + i * 4;
    const std::uint8_t a = p[3];
    image.pixels[i] =
        raster::pack_bgra(premultiply(p[0], a), premultiply(p[1], a), premultiply(p[2], a), a);
  }
  return image;
}

Result<void> save_png(files::FileSystem& fs, const std::filesystem::path& path, std::int32_t width,
                      std::int32_t height, std::span<const std::uint8_t> rgba) {
  // Encoding comes before the file is opened, so a size mismatch leaves an existing file as it was
  // and keeps its own error code.
  auto encoded = encode_png(width, height, rgba);
  if (!encoded) return std::unexpected(std::move(encoded.error()));
  // Gathers the failures of create, write and close, so that one place below adds the path and
  // kIo.
  auto written = [&]() -> Result<void> {
    auto file = fs.create(path, files::CreateMode::kTruncate);
    if (!file) return std::unexpected(std::move(file.error()));
    const std::string_view data(reinterpret_cast<const char*>(encoded->data()), encoded->size());
    if (auto w = (*file)->write(data); !w) return w;
    return (*file)->close();
  }();
  if (!written) {
    return fail(ErrorCode::kIo, "writing " + path.string() + " failed: " + written.error().text());
  }
  return {};
}

std::vector<std::uint8_t> unpremultiply_to_rgba(std::span<const std::uint8_t> bgra) {
  // Rounds down to whole pixels: 10 bytes in give 8 out, and the loop skips the same tail.
  std::vector<std::uint8_t> out(bgra.size() / 4 * 4);
  for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
    const unsigned a = bgra[i + 3];
    auto straight = [&](unsigned c) {
      // Adding a / 2 rounds to nearest: 100 at alpha 128 gives (25500 + 64) / 128 = 199. A channel
      // above its alpha would pass 255 and is capped.
      return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a));
    };
    out[i] = straight(bgra[i + 2]);
    out[i + 1] = straight(bgra[i + 1]);
    out[i + 2] = straight(bgra[i]);
    out[i + 3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

}  // namespace tw::png
