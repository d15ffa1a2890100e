/*
 * Turns a finished capture into bytes and sends them to a file or to the clipboard.
 * deliver_capture chooses by whether a path was given; both routes go through encode_png, which
 * rejects invalid images, and the clipboard route adds an uncompressed bitmap beside the PNG.
 * Errors travel back as Results to deliver_capture, which queues one notice, success or failure,
 * so its callers get nothing to check. The naming, folder and dialog helpers work out the path
 * beforehand and write no image data.
 */
#include "win/snip/output.h"

#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/png/png.h"
#include "platform/clipboard/clipboard.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/shell_path/shell_path.h"
#include "win/clipboard/clipboard.h"
#include "win/launch/launch.h"

namespace tw::win {

namespace {

namespace p = platform;

constexpr std::uint64_t kDoneMillis = 2000;
constexpr std::uint64_t kFailedMillis = 2400;
// The bytes dib_block writes before the pixels: 4 + 4 + 4 + 2 + 2 + 6 × 4 = 40. The same value
// goes into the header's first field, so the fields and this number must change together.
constexpr std::size_t kDibHeaderSize = 40;

std::string looked_up(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

void report_failure(std::string_view error) {
  log_line(logtext::win::kCaptureOutputFailed, error);
  queue_notice(i18n::translate("snip.failed", {{"error", error}}), kFailedMillis);
}

// Appends an integer lowest byte first whatever the host's byte order: 40 as a 32-bit value
// becomes 28 00 00 00 in hex. The unsigned copy keeps the shifts free of sign bits, and the cast
// back is needed because a 16-bit value is widened to int when shifted.
template <typename T>
void put_le(std::vector<std::byte>& out, T value) {
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<std::byte>(bits & 0xFF));
    bits = static_cast<decltype(bits)>(bits >> 8);
  }
}

// The folder part of a Windows path ("C:\a\b.png" → "C:\a", "C:\b.png" →
// "C:\"); none for a bare name.
std::optional<std::string> parent_folder(std::string_view path) {
  const std::size_t at = path.find_last_of("\\/");
  if (at == std::string_view::npos) return std::nullopt;
  // A drive root keeps its separator, because "C:" alone means the current folder on that drive.
  if (at == 2 && path[1] == ':') return std::string(path.substr(0, 3));
  if (at == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, at));
}

std::string_view bytes_of(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes beside the target, then renames over it: a failed write leaves the
// old file as it was.
Result<void> replace_file(files::FileSystem& fs, const std::filesystem::path& target,
                          std::string_view bytes) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  // The file object lives inside this lambda, so it is released before the rename or the removal
  // below, also when a write or flush fails early; Windows can refuse both on an open file.
  auto written = [&]() -> Result<void> {
    auto file = fs.create(temp, files::CreateMode::kTruncate);
    if (!file) return std::unexpected(std::move(file.error()));
    if (auto w = (*file)->write(bytes); !w) return w;
    if (auto f = (*file)->flush(); !f) return f;
    return (*file)->close();
  }();
  if (written) written = fs.rename(temp, target);
  // Reached after a failed rename too. The removal's own result is dropped so the caller gets the
  // error that came first.
  if (!written) (void)fs.remove(temp);
  return written;
}

Result<void> save_capture(files::FileSystem& fs, const CaptureImage& image,
                          const std::string& path) {
  if (const auto parent = parent_folder(path)) {
    if (auto made = fs.create_directories(p::local_path(*parent)); !made) {
      return fail(ErrorCode::kIo, fmt::format("{}: {}", *parent, made.error().message()));
    }
  }
  // Encoding comes before the temporary file is opened, so an image that can't be encoded leaves
  // the target untouched, though its folder may already have been made.
  auto png = encode_png(image);
  if (!png) return std::unexpected(std::move(png.error()));
  if (auto w = replace_file(fs, p::local_path(path), bytes_of(*png)); !w) {
    return fail(ErrorCode::kIo, fmt::format("{}: {}", path, w.error().message()));
  }
  return {};
}

Result<void> copy_capture(const CaptureImage& image) {
  // dib_block gives a bare header for an invalid image; the encode_png check that follows stops
  // such a block from reaching the clipboard.
  std::vector<std::byte> dib = dib_block(image);
  auto png = encode_png(image);
  if (!png) return std::unexpected(std::move(png.error()));
  const auto png_format = p::register_clipboard_format("PNG");
  if (!png_format) return fail(ErrorCode::kIo, "Copy to clipboard");
  const auto* first = reinterpret_cast<const std::byte*>(png->data());
  const std::array<ClipboardEntry, 2> entries = {{
      {p::ClipboardFormat::kDib, std::move(dib)},
      {*png_format, std::vector<std::byte>(first, first + png->size())},
  }};
  if (!set_clipboard(entries)) return fail(ErrorCode::kIo, "Copy to clipboard");
  return {};
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_png(const CaptureImage& image) {
  if (!is_valid(image) || image.height > std::numeric_limits<std::int32_t>::max()) {
    return fail(ErrorCode::kInvalidArgument,
                fmt::format("Invalid image {}×{} with {} pixels", image.width, image.height,
                            image.pixels.size()));
  }
  std::vector<std::uint8_t> rgba;
  rgba.reserve(image.pixels.size() * 4);
  for (const raster::Pixel px : image.pixels) {
    rgba.push_back(raster::red_of(px));
    rgba.push_back(raster::green_of(px));
    rgba.push_back(raster::blue_of(px));
    rgba.push_back(raster::alpha_of(px));
  }
  auto encoded = png::encode_png(static_cast<std::int32_t>(image.width),
                                 static_cast<std::int32_t>(image.height), rgba);
  if (!encoded) return fail(encoded.error().code(), encoded.error().message());
  return encoded;
}

std::vector<std::byte> dib_block(const CaptureImage& image) {
  std::vector<std::byte> out;
  out.reserve(kDibHeaderSize + image.pixels.size() * 4);
  put_le<std::uint32_t>(out, kDibHeaderSize);
  put_le<std::int32_t>(out, static_cast<std::int32_t>(image.width));
  put_le<std::int32_t>(out, static_cast<std::int32_t>(image.height));     // positive: bottom-up
  put_le<std::uint16_t>(out, 1);                                          // planes
  put_le<std::uint16_t>(out, 32);                                         // bits per pixel
  for (int field = 0; field < 6; ++field) put_le<std::uint32_t>(out, 0);  // BI_RGB and the rest
  // Without this the loop could index past a pixel vector shorter than width × height.
  if (!is_valid(image)) return out;
  // Counts down without wrapping: a height of 3 visits rows 2, 1, 0, and a height of 0 visits
  // none. The positive height in the header promises this bottom-up order.
  for (std::size_t row = image.height; row-- > 0;) {
    for (std::size_t x = 0; x < image.width; ++x) {
      put_le<std::uint32_t>(out, image.pixels[row * image.width + x]);
    }
  }
  return out;
}

// Fixed-width fields make the names sort by time, and the time uses hyphens because Windows file
// names can't hold colons.
std::string capture_file_name(const LocalDateTime& when) {
  return fmt::format("Tracewhirl_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.png", when.year, when.month,
                     when.day, when.hour, when.minute, when.second);
}

std::optional<std::string> default_capture_folder(const std::optional<std::string>& configured) {
  // An empty setting counts as not configured and falls through to the Pictures folder.
  if (configured && !configured->empty()) return expand_environment(*configured);
  const auto pictures = p::pictures_folder();
  if (!pictures) return std::nullopt;
  return *pictures + "\\Tracewhirl";
}

std::optional<std::string> ask_save_path(p::Window owner, std::string_view folder,
                                         std::string_view file_name) {
  (void)files::system_file_system().create_directories(p::local_path(folder));
  return p::ask_save_file({.owner = owner,
                           .filter = {looked_up("snip.png_filter"), {"png"}},
                           .folder = std::string(folder),
                           .file_name = std::string(file_name),
                           .title = looked_up("snip.save_title"),
                           .default_extension = "png"});
}

void deliver_capture(files::FileSystem& fs, const CaptureImage& image,
                     const std::optional<std::string>& path) {
  if (path) {
    if (auto saved = save_capture(fs, image, *path); !saved) {
      report_failure(saved.error().message());
      return;
    }
    queue_notice(i18n::translate("snip.saved", {{"path", *path}}), kDoneMillis);
    return;
  }
  if (auto copied = copy_capture(image); !copied) {
    report_failure(copied.error().message());
    return;
  }
  queue_notice(looked_up("snip.copied"), kDoneMillis);
}

}  // namespace tw::win
