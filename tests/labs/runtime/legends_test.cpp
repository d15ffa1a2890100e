/*
 * Checks build_system_legends() against small keyboard tables instead of the system's active
 * layout. The builder goes from a physical key's scan code to a virtual key, and from that pair to
 * the first character typed, which becomes the legend stored under the physical key's code.
 */
#include "labs/runtime/legends.h"

#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

// A layout as a table: scan code → (virtual key, first unit typed).
class TableLayout final : public KeyTranslation {
 public:
  explicit TableLayout(std::map<std::uint16_t, std::pair<std::uint16_t, char16_t>> keys)
      : keys_(std::move(keys)) {}
  // 0 means the layout has no key at this scan code.
  std::uint16_t scan_to_vk(std::uint16_t scan) const override {
    const auto it = keys_.find(scan);
    return it == keys_.end() ? 0 : it->second.first;
  }
  // Answers only when the virtual key is the one scan_to_vk() gives for the same scan code, so a
  // mismatched pair yields no character.
  std::optional<char16_t> first_unit(std::uint16_t vk, std::uint16_t scan) const override {
    const auto it = keys_.find(scan);
    if (it == keys_.end() || it->second.first != vk || it->second.second == 0) return std::nullopt;
    return it->second.second;
  }

 private:
  std::map<std::uint16_t, std::pair<std::uint16_t, char16_t>> keys_;
};

const TableLayout kUs({{0x15, {'Y', u'y'}},
                       {0x2C, {'Z', u'z'}},
                       {0x0C, {0xBD, u'-'}},
                       {0x29, {0xC0, u'`'}},
                       {0x02, {'1', u'1'}}});
const TableLayout kGerman({{0x15, {'Z', u'z'}},
                           {0x2C, {'Y', u'y'}},
                           {0x0C, {0xDB, u'ß'}},
                           {0x29, {0xDC, u'^'}},  // a dead key
                           {0x1A, {0xBA, u'ü'}},
                           {0x02, {'1', u'1'}},
                           {0x56, {0xE2, u'<'}}});

// Codes name positions, not letters: KeyY is scan code 0x15, which types z on the German table, so
// its legend is Z. KeyQ is in neither table, yet its entry exists with an empty legend, which is
// why find() is checked before the text.
TEST(SystemLegends, EachLayoutNamesItsPrintableKeys) {
  struct Row {
    const TableLayout* layout;
    const char* code;
    const char* legend;
  };
  const Row rows[] = {
      {&kUs, "KeyY", "Y"},
      {&kUs, "KeyZ", "Z"},
      {&kUs, "Minus", "-"},
      {&kUs, "Backquote", "`"},
      {&kUs, "KeyQ", ""},
      {&kGerman, "KeyY", "Z"},
      {&kGerman, "KeyZ", "Y"},
      {&kGerman, "Minus", "ß"},
      {&kGerman, "Backquote", "^"},
      {&kGerman, "BracketLeft", "ü"},  // not upper-cased: not ASCII
      {&kGerman, "IntlBackslash", "<"},
      {&kGerman, "Digit1", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const Legends legends = build_system_legends(*row.layout);
    const auto it = legends.find(row.code);
    ASSERT_NE(it, legends.end());
    EXPECT_EQ(it->second, row.legend);
  }
}

// The size does not depend on the layout: kUs defines 5 keys, and the other 43 entries are present
// but empty.
TEST(SystemLegends, OnlyThePrintableBlocksAreAsked) {
  const Legends legends = build_system_legends(kUs);
  // 12 + 12 + 12 + 11 + 1 printable scan codes, each with a key code.
  EXPECT_EQ(legends.size(), 48u);
  for (const char* absent : {"Escape", "Backspace", "Tab", "Enter", "ControlLeft", "ShiftLeft",
                             "ShiftRight", "Space", "CapsLock"}) {
    EXPECT_FALSE(legends.contains(absent)) << absent;
  }
}

}  // namespace
}  // namespace tw::labs
