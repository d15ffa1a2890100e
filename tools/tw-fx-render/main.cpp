// tw-fx-render: plays a screen effect headless at 60 frames a second and
// writes the frames nearest the given times as PNG files, transparent or
// over a picture. See tools/README.md.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "core/os/files/file_system.h"
#include "core/shell/png/png.h"
#include "core/shell/raster/pixel.h"
#include "fx/effect/effect.h"
#include "fx/effect/headless.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr std::int32_t kLargestSide = 16384;

constexpr std::string_view kUsage =
    "usage: tw-fx-render <effect> <width> <height> --at <t1,t2,...> [--origin <x,y>] "
    "[--over <picture.png>|checkerboard] [--capture <picture.png>] [--out <folder>]\n";

struct Options {
  std::string effect;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<float> at;
  std::optional<std::pair<float, float>> origin;
  std::string over;
  std::string capture;
  std::filesystem::path out = ".";
};

template <typename T>
bool parse_number(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "a,b,c" as numbers; false when any is not one.
bool parse_list(std::string_view text, std::vector<float>& out) {
  while (true) {
    const std::size_t comma = text.find(',');
    float v = 0;
    if (!parse_number(text.substr(0, comma), v) || !std::isfinite(v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

std::optional<Options> parse_args(int argc, char** argv) {
  Options o;
  std::vector<std::string_view> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--at" || a == "--origin" || a == "--over" || a == "--capture" || a == "--out") {
      if (i + 1 >= argc) return std::nullopt;
      const std::string_view v = argv[++i];
      if (a == "--at") {
        if (!parse_list(v, o.at)) return std::nullopt;
      } else if (a == "--origin") {
        std::vector<float> xy;
        if (!parse_list(v, xy) || xy.size() != 2) return std::nullopt;
        o.origin = std::pair{xy[0], xy[1]};
      } else if (a == "--over") {
        o.over = v;
      } else if (a == "--capture") {
        o.capture = v;
      } else {
        o.out = std::filesystem::path(std::string(v));
      }
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 3 || o.at.empty()) return std::nullopt;
  o.effect = positional[0];
  if (!parse_number(positional[1], o.width) || !parse_number(positional[2], o.height) ||
      o.width < 1 || o.height < 1 || o.width > kLargestSide || o.height > kLargestSide) {
    return std::nullopt;
  }
  return o;
}

// The PNG file at `path` as canvas pixels; none (and a message) when it
// cannot be read or is not the canvas's size.
std::optional<std::vector<std::uint32_t>> read_picture(const std::string& path, const Options& o) {
  auto bytes = tw::files::system_file_system().read_file(path);
  if (!bytes) {
    fmt::print(stderr, "tw-fx-render: {}\n", bytes.error().text());
    return std::nullopt;
  }
  auto image =
      tw::png::decode_png({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
  if (!image) {
    fmt::print(stderr, "tw-fx-render: {}: {}\n", path, image.error().text());
    return std::nullopt;
  }
  if (image->width != o.width || image->height != o.height) {
    fmt::print(stderr, "tw-fx-render: {} is {}x{}, the canvas {}x{}\n", path, image->width,
               image->height, o.width, o.height);
    return std::nullopt;
  }
  return std::move(image->pixels);
}

// The background the frames are laid over: none (transparent output), a
// checkerboard, or a picture of the canvas's size.
std::optional<std::vector<std::uint32_t>> background(const Options& o) {
  const auto count = static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height);
  if (o.over.empty()) return std::vector<std::uint32_t>{};
  if (o.over == "checkerboard") {
    std::vector<std::uint32_t> px(count);
    for (std::int32_t y = 0; y < o.height; ++y) {
      for (std::int32_t x = 0; x < o.width; ++x) {
        const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
        px[static_cast<std::size_t>(y) * o.width + x] = dark ? 0xFF606060u : 0xFF9F9F9Fu;
      }
    }
    return px;
  }
  return read_picture(o.over, o);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_args(argc, argv);
  if (!options) {
    fmt::print(stderr, "{}", kUsage);
    return kExitUsage;
  }
  const Options& o = *options;
  // A capture reaches the effects that distort the screen, opaque as the
  // effect window takes it, and is what the frames lie over unless --over
  // names something else.
  std::optional<std::vector<std::uint32_t>> capture;
  if (!o.capture.empty()) {
    capture = read_picture(o.capture, o);
    if (!capture) return kExitFailure;
    for (std::uint32_t& px : *capture) px |= 0xFF000000u;
  }
  const auto under = o.over.empty() && capture ? capture : background(o);
  if (!under) return kExitFailure;
  const auto [ox, oy] = o.origin.value_or(
      std::pair{static_cast<float>(o.width) / 2, static_cast<float>(o.height) / 2});
  auto effect = tw::fx::make_effect(o.effect, o.width, o.height, ox, oy, capture);
  if (!effect) {
    fmt::print(stderr, "tw-fx-render: no effect is called \"{}\"\n", o.effect);
    return kExitFailure;
  }

  // Frame k starts at k × period; each time asked for takes the nearest frame.
  const double period = std::chrono::duration<double>(tw::fx::kFramePeriod).count();
  std::vector<std::int64_t> wanted;
  for (const float t : o.at) wanted.push_back(std::llround(std::max(0.0f, t) / period));

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(o.width) * o.height, 0);
  std::vector<std::uint32_t> shown(pixels.size());
  auto& fs = tw::files::system_file_system();
  std::size_t written = 0;
  bool failed = false;
  const auto played = tw::fx::play_headless(
      *effect, {pixels, o.width, o.height}, tw::fx::kFramePeriod,
      [&](std::int64_t frame, float t, tw::fx::Canvas canvas) {
        for (std::size_t i = 0; i < wanted.size(); ++i) {
          if (wanted[i] != frame) continue;
          // How much of the picture beneath (or of transparency) the frame
          // changed, and by how much a byte on average: a quick check that
          // an effect drew where and as strongly as it should.
          std::size_t changed = 0;
          std::uint64_t byte_change = 0;
          for (std::size_t p = 0; p < shown.size(); ++p) {
            const std::uint32_t beneath = under->empty() ? 0 : (*under)[p];
            shown[p] =
                under->empty() ? canvas.pixels[p] : tw::raster::over(canvas.pixels[p], beneath);
            changed += shown[p] != beneath;
            for (int shift = 0; shift < 32; shift += 8) {
              const auto a = static_cast<std::int32_t>(shown[p] >> shift & 0xFF);
              const auto b = static_cast<std::int32_t>(beneath >> shift & 0xFF);
              byte_change += static_cast<std::uint64_t>(a > b ? a - b : b - a);
            }
          }
          const auto path = o.out / fmt::format("{}-{:.3f}.png", o.effect, o.at[i]);
          const auto rgba = tw::png::unpremultiply_to_rgba(
              {reinterpret_cast<const std::uint8_t*>(shown.data()), shown.size() * 4});
          if (auto saved = tw::png::save_png(fs, path, o.width, o.height, rgba); !saved) {
            fmt::print(stderr, "tw-fx-render: {}\n", saved.error().text());
            failed = true;
            continue;
          }
          fmt::print("{} (t = {:.4f}, {} of {} pixels changed, {:.1f} a byte)\n", path.string(), t,
                     changed, shown.size(),
                     static_cast<double>(byte_change) / static_cast<double>(shown.size() * 4));
          ++written;
        }
      });
  if (!played) {
    fmt::print(stderr, "tw-fx-render: the effect failed: {}\n", played.error().text());
    return kExitFailure;
  }
  if (written < wanted.size() && !failed) {
    fmt::print(stderr, "tw-fx-render: the effect ended after {} frames ({:.3f} s)\n", *played,
               static_cast<double>(*played - 1) * period);
  }
  return written == wanted.size() ? 0 : kExitFailure;
}
