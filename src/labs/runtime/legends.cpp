/*
 * Walks the printable scan codes, asks the layout handed in for each key's virtual-key code and
 * first character, and stores the resulting text under the key's code name.
 */
#include "labs/runtime/legends.h"

#include <array>

#include "core/base/text/ascii.h"
#include "core/base/text/utf8.h"
#include "labs/keyviz/key_code.h"

namespace tw::labs {

namespace {

struct ScanRange {
  std::uint16_t first;
  std::uint16_t last;
};
constexpr std::array kPrintable{ScanRange{2, 13}, ScanRange{16, 27}, ScanRange{30, 41},
                                ScanRange{43, 53}, ScanRange{86, 86}};

// An ASCII unit is upper-cased, so "a" becomes "A", while a unit such as U+00E9 keeps its case and
// is only encoded as UTF-8.
std::string legend_of(std::optional<char16_t> unit) {
  // A lone surrogate half is no character of its own.
  if (!unit || (*unit >= 0xD800 && *unit <= 0xDFFF)) return {};
  if (*unit < 0x80) return text::ascii_upper(std::string(1, static_cast<char>(*unit)));
  std::string out;
  text::append_utf8(out, *unit);
  return out;
}

}  // namespace

Legends build_system_legends(const KeyTranslation& layout) {
  Legends legends;
  for (const ScanRange& range : kPrintable) {
    for (std::uint16_t scan = range.first; scan <= range.last; ++scan) {
      const auto code = key_code(KeyWord::make(0, scan, false, false, false));
      // A scan code without a key code gets no entry at all, unlike a key that types nothing,
      // whose entry is empty.
      if (!code) continue;
      const std::uint16_t vk = layout.scan_to_vk(scan);
      legends.insert_or_assign(std::string(*code), legend_of(layout.first_unit(vk, scan)));
    }
  }
  return legends;
}

}  // namespace tw::labs
