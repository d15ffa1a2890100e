/*
 * Checks how a packed KeyWord becomes a key name, and how such names are sorted into named keys
 * and modifiers. code_of packs a virtual key, a scan code and the extended flag, and key_code
 * turns the word into a name or nothing. The class tests work on the names alone.
 */
#include "labs/keyviz/key_code.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

// Packs a fresh press: down is set and repeat is not.
std::optional<std::string_view> code_of(std::uint16_t vk, std::uint16_t scan, bool extended) {
  return key_code(KeyWord::make(vk, scan, extended, true, false));
}

TEST(KeyCode, NamesKeysByVirtualKeyExtendedScanOrScan) {
  struct Case {
    std::uint16_t vk, scan;
    bool extended;
    std::optional<std::string_view> code;
  };
  // Rows whose inputs disagree fix the order of the checks. Virtual key 229 yields nothing
  // although scan 30 goes with KeyA below, so it is refused before the scan is looked at. An
  // extended key goes by its scan alone: 122 with 87 is nothing, while 87 without the flag is F11.
  const Case cases[] = {
      {19, 69, false, "Pause"},  // Pause before anything else
      {19, 0, true, "Pause"},
      {229, 30, false, std::nullopt},  // input-method processing
      {231, 0, false, std::nullopt},   // packet
      {13, 28, true, "NumpadEnter"},
      {163, 29, true, "ControlRight"},
      {165, 56, true, "AltRight"},
      {91, 91, true, "MetaLeft"},
      {93, 93, true, "ContextMenu"},
      {39, 77, true, "ArrowRight"},
      {16, 42, true, std::nullopt},  // fake shift of the extended keys
      {0, 0, true, std::nullopt},
      {112, 59, false, "F1"},
      {135, 0, false, "F24"},
      {124, 100, false, "F13"},
      {27, 1, false, "Escape"},
      {65, 30, false, "KeyA"},
      {81, 16, false, "KeyQ"},
      {48, 11, false, "Digit0"},
      {106, 55, false, "NumpadMultiply"},
      {110, 83, false, "NumpadDecimal"},
      {226, 86, false, "IntlBackslash"},
      {122, 87, true, std::nullopt},  // extended 87 is none, even for F11's vk
      {0, 87, false, "F11"},
      {0, 88, false, "F12"},
      {0, 0, false, std::nullopt},
      {0, 84, false, std::nullopt},
      {0, 85, false, std::nullopt},
      {0, 89, false, std::nullopt},
      {0, 0xFFFF, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(code_of(c.vk, c.scan, c.extended), c.code)
        << "vk " << c.vk << " scan " << c.scan << (c.extended ? " extended" : "");
  }
}

TEST(KeyCode, WordPacksEachFieldInItsBits) {
  const KeyWord w = KeyWord::make(0xABCD, 0x1234, true, true, true);
  // The virtual key takes bits 0 to 15 and the scan bits 16 to 31; the three flags are bits 32, 40
  // and 48.
  EXPECT_EQ(w.bits, 0x0001'0101'1234'ABCDu);
  EXPECT_EQ(w.vk(), 0xABCD);
  EXPECT_EQ(w.scan(), 0x1234);
  EXPECT_TRUE(w.extended() && w.down() && w.repeat());
  EXPECT_FALSE(KeyWord::make(1, 1, false, false, false).down());
}

TEST(KeyCode, NamedAndModifierClasses) {
  for (std::string_view named : {"Tab", "Enter", "Escape", "ArrowUp", "F1", "F9", "F24", "Pause",
                                 "NumpadEnter", "ContextMenu", "ScrollLock"}) {
    EXPECT_TRUE(is_named_key(named)) << named;
  }
  // The number after F must be 1 to 24 in plain digits, with no leading zero or sign, and case
  // matters.
  for (std::string_view plain :
       {"F0", "F25", "F01", "F+1", "F", "KeyA", "Space", "NumpadAdd", "ControlLeft", "arrowUp"}) {
    EXPECT_FALSE(is_named_key(plain)) << plain;
  }
  for (std::string_view modifier : {"ControlLeft", "AltRight", "ShiftLeft", "MetaRight"}) {
    EXPECT_TRUE(is_modifier_code(modifier)) << modifier;
  }
  EXPECT_FALSE(is_modifier_code("CapsLock"));
  EXPECT_FALSE(is_modifier_code("ContextMenu"));
}

}  // namespace
}  // namespace tw::labs
