/*
 * Converts between pictures and PNG data URLs. Decoding trims the text, strips the prefix and
 * padding, and passes the Base64 bytes to the PNG reader; encoding runs the same way back, undoing
 * the premultiplied alpha first. A failure at one step ends the call with no value.
 */
#include "labs/controls/data_url.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/text/unicode.h"

namespace tw::labs {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The reverse of kAlphabet, built at compile time: 'A' gives 0, '/' gives 63, and a byte outside
// the alphabet gives -1. "=" is outside too, so padding must be gone before decoding.
constexpr std::array<std::int8_t, 256> kSextets = [] {
  std::array<std::int8_t, 256> t{};
  t.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  }
  return t;
}();

// Bits left over after the last whole byte are ignored.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int count = 0;
  for (char ch : text) {
    const std::int8_t v = kSextets[static_cast<unsigned char>(ch)];
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    // At most one byte is ready per character, as fewer than 8 bits wait before 6 are added. For
    // "TWE" the values are 19, 22 and 4: after two, 1238 >> 4 gives 77 and leaves 6; then 6 × 64 +
    // 4 = 388, and 388 >> 2 gives 97.
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count));
      bits &= (1u << count) - 1;
    }
  }
  return out;
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  // One or two bytes remain, set at the top of a 24-bit group with zeros below. The single byte 77
  // becomes "TQ==".
  if (rest > 0) {
    std::uint32_t v = bytes[i] << 16;
    if (rest == 2) v |= bytes[i + 1] << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace

std::optional<png::Image> decode_data_url(std::string_view text) {
  text = text::trim_white_space(text);
  if (text.size() <= kPngDataUrlPrefix.size() || !text.starts_with(kPngDataUrlPrefix)) {
    return std::nullopt;
  }
  text.remove_prefix(kPngDataUrlPrefix.size());
  while (text.ends_with('=')) text.remove_suffix(1);
  const auto bytes = decode_base64(text);
  if (!bytes) return std::nullopt;
  auto image = png::decode_png(*bytes);
  if (!image) return std::nullopt;
  return std::move(*image);
}

std::optional<std::string> encode_data_url(const png::Image& picture) {
  const std::span<const std::uint8_t> bgra(
      reinterpret_cast<const std::uint8_t*>(picture.pixels.data()), picture.pixels.size() * 4);
  const auto file =
      png::encode_png(picture.width, picture.height, png::unpremultiply_to_rgba(bgra));
  if (!file) return std::nullopt;
  std::string out(kPngDataUrlPrefix);
  out += encode_base64(*file);
  return out;
}

}  // namespace tw::labs
