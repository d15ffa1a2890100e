#include "win/clipboard/formats.h"

#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "core/base/text/decimal.h"
#include "core/base/text/utf8.h"
#include "platform/text/utf16.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr std::size_t kHtmlHeaderBytes = 105;
constexpr std::string_view kHtmlPrefix = "<html><body>\r\n<!--StartFragment-->";
constexpr std::string_view kHtmlSuffix = "<!--EndFragment-->\r\n</body></html>";
constexpr std::size_t kDropFilesBytes = 20;

void append_bytes(std::vector<std::byte>& out, std::string_view text) {
  const auto* data = reinterpret_cast<const std::byte*>(text.data());
  out.insert(out.end(), data, data + text.size());
}

void append_u32(std::vector<std::byte>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}

void append_u16(std::vector<std::byte>& out, std::uint16_t v) {
  out.push_back(static_cast<std::byte>(v & 0xFF));
  out.push_back(static_cast<std::byte>(v >> 8));
}

std::uint32_t read_u32(std::span<const std::byte> block, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::to_integer<std::uint32_t>(block[at + i]);
  return v;
}

}  // namespace

std::vector<std::byte> html_format_block(std::string_view fragment) {
  const std::size_t n = fragment.size();
  const std::size_t start_fragment = kHtmlHeaderBytes + kHtmlPrefix.size();
  const std::string header = fmt::format(
      "Version:0.9\r\nStartHTML:{:010}\r\nEndHTML:{:010}\r\nStartFragment:{:010}\r\n"
      "EndFragment:{:010}\r\n",
      kHtmlHeaderBytes, start_fragment + n + kHtmlSuffix.size(), start_fragment,
      start_fragment + n);
  std::vector<std::byte> out;
  out.reserve(header.size() + kHtmlPrefix.size() + n + kHtmlSuffix.size() + 1);
  append_bytes(out, header);
  append_bytes(out, kHtmlPrefix);
  append_bytes(out, fragment);
  append_bytes(out, kHtmlSuffix);
  out.push_back(std::byte{0});
  return out;
}

std::optional<std::string> html_fragment(std::span<const std::byte> block) {
  const std::string_view raw(reinterpret_cast<const char*>(block.data()), block.size());
  const std::string searchable = text::valid_utf8(raw);
  const auto start = text::number_after_key(searchable, "StartFragment:");
  const auto end = text::number_after_key(searchable, "EndFragment:");
  if (!start || !end || *start > *end || *end > raw.size()) return std::nullopt;
  std::string fragment(raw.substr(*start, *end - *start));
  if (!text::validate_utf8(fragment)) return std::nullopt;
  return fragment;
}

std::vector<std::byte> file_list_block(std::span<const std::string> names) {
  std::vector<std::byte> out;
  append_u32(out, kDropFilesBytes);  // pFiles
  append_u32(out, 0);                // pt.x
  append_u32(out, 0);                // pt.y
  append_u32(out, 0);                // fNC
  append_u32(out, 1);                // fWide
  for (const std::string& name : names) {
    for (const char16_t unit : p::to_utf16(name)) append_u16(out, unit);
    append_u16(out, 0);
  }
  append_u16(out, 0);
  return out;
}

std::optional<std::vector<std::string>> file_list_names(std::span<const std::byte> block) {
  if (block.size() < kDropFilesBytes) return std::nullopt;
  const std::uint32_t files = read_u32(block, 0);
  if (read_u32(block, 16) == 0 || files > block.size()) return std::nullopt;
  std::u16string units;
  for (std::size_t i = files; i + 1 < block.size(); i += 2) {
    units.push_back(static_cast<char16_t>(std::to_integer<std::uint16_t>(block[i]) |
                                          (std::to_integer<std::uint16_t>(block[i + 1]) << 8)));
  }
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < units.size()) {
    const std::size_t zero = units.find(u'\0', at);
    const std::size_t stop = zero == std::u16string::npos ? units.size() : zero;
    if (stop == at) break;  // an empty name ends the list
    names.push_back(p::to_utf8(std::u16string_view(units).substr(at, stop - at)));
    at = stop + 1;
  }
  return names;
}

}  // namespace tw::win
