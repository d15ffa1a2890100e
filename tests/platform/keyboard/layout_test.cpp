/*
 * Pins the simulated keyboard layouts with tables. Rows of the first table are looked up from scan
 * code to virtual key, back again, and on to the text the key types; the second adds Shift and
 * Caps Lock. The last test shows that a chosen layout belongs to one thread. Unknown keys and
 * layouts give 0 or an empty KeyText, not an error.
 */
#include "platform/keyboard/layout.h"

#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "platform/sim/desktop.h"

namespace tw::platform {
namespace {

// The second value in text marks a dead key, which waits for the next key instead of typing at
// once: scan 0x29 gives a dead ^ in the German layout.
struct LayoutCase {
  KeyboardLayout layout;
  std::uint32_t scan;
  std::uint32_t vk;
  KeyText text;
};

TEST(SimulatedLayouts, MapScanCodesAndTypeTheirCharacters) {
  sim::Desktop sim;
  const LayoutCase cases[] = {
      {kLayoutUs, 0x15, 'Y', {u"y"}},
      {kLayoutUs, 0x0C, 0xBD, {u"-"}},
      {kLayoutGerman, 0x15, 'Z', {u"z"}},
      {kLayoutGerman, 0x2C, 'Y', {u"y"}},
      {kLayoutGerman, 0x0C, 0xDB, {u"\u00DF"}},
      {kLayoutGerman, 0x29, 0xDC, {u"^", true}},
      {kLayoutGerman, 0x0D, 0xDD, {u"\u00B4", true}},
      {kLayoutFrench, 0x10, 'A', {u"a"}},
      {kLayoutFrench, 0x1E, 'Q', {u"q"}},
      {kLayoutFrench, 0x02, '1', {u"&"}},
      {kLayoutFrench, 0x1A, 0xDD, {u"^", true}},
      {kLayoutFrench, 0x35, 0xDF, {u"!"}},
      {kLayoutFrench, 0x2A, 0xA0, {}},  // Shift types nothing
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.layout.id << " scan " << c.scan);
    // The mapping must hold both ways. Scan 0x15 is Y in the US layout and Z in the German one,
    // where Y sits on 0x2C.
    EXPECT_EQ(layout_scan_to_vk(c.layout, c.scan), c.vk);
    EXPECT_EQ(layout_vk_to_scan(c.layout, c.vk), c.scan);
    EXPECT_EQ(layout_key_text(c.layout, c.vk, c.scan), c.text);
  }
  // A key the layout does not have, and a layout the system does not have.
  EXPECT_EQ(layout_vk_to_scan(kLayoutFrench, 0xBD), 0u);
  EXPECT_EQ(layout_scan_to_vk(KeyboardLayout{0x04110411}, 0x1E), 0u);
  EXPECT_EQ(layout_key_text(KeyboardLayout{0x04110411}, 'A', 0x1E), KeyText{});
}

// Has no scan code, because the loop derives it from vk through layout_vk_to_scan.
struct ShiftCase {
  KeyboardLayout layout;
  std::uint32_t vk;
  KeyShifts shifts;
  KeyText text;
};

TEST(SimulatedLayouts, ShiftAndCapsLockPickTheKeysOtherCharacter) {
  sim::Desktop sim;
  constexpr KeyShifts kShift{.shift = true};
  constexpr KeyShifts kCaps{.caps_lock = true};
  // With both set, A types a small a again, while kOem5 in the US layout still gives the shifted |
  // character.
  constexpr KeyShifts kBoth{.shift = true, .caps_lock = true};
  const ShiftCase cases[] = {
      {kLayoutUs, vk::kA, kShift, {u"A"}},
      {kLayoutUs, vk::kA, kCaps, {u"A"}},
      {kLayoutUs, vk::kA, kBoth, {u"a"}},  // they cancel on letters
      {kLayoutUs, vk::k0 + 1, kShift, {u"!"}},
      {kLayoutUs, vk::k0 + 1, kCaps, {u"1"}},  // Caps Lock leaves the digits alone
      {kLayoutUs, vk::kOem7, kShift, {u"\""}},
      {kLayoutUs, vk::kSpace, kShift, {u" "}},
      {kLayoutUs, vk::kOem5, kBoth, {u"|"}},
      {kLayoutGerman, vk::kOem1, kCaps, {u"\u00DC"}},
      {kLayoutGerman, vk::k0 + 7, kShift, {u"/"}},
      {kLayoutGerman, vk::kOemComma, kShift, {u";"}},
      {kLayoutGerman, vk::kOem5, kShift, {u"\u00B0"}},   // dead alone, not with Shift
      {kLayoutGerman, vk::kOem6, kShift, {u"`", true}},  // dead both ways
      {kLayoutFrench, vk::k0 + 2, kCaps, {u"2"}},        // the digit row shifts with Caps Lock
      {kLayoutFrench, vk::kOem6, kShift, {u"\u00A8", true}},
      {kLayoutFrench, vk::kOem7, kShift, {}},  // types nothing with Shift
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.layout.id << " vk " << c.vk << " shift "
                                      << c.shifts.shift << " caps " << c.shifts.caps_lock);
    EXPECT_EQ(layout_key_text(c.layout, c.vk, layout_vk_to_scan(c.layout, c.vk), c.shifts), c.text);
  }
}

TEST(SimulatedLayouts, EachThreadHasItsOwn) {
  sim::Desktop sim;
  // A thread with no layout set for it reports US. 70 and 71 are plain ids; the test starts no
  // threads for them.
  EXPECT_EQ(thread_keyboard_layout(70), kLayoutUs);
  sim.set_keyboard_layout(70, kLayoutGerman);
  EXPECT_EQ(thread_keyboard_layout(70), kLayoutGerman);
  EXPECT_EQ(thread_keyboard_layout(71), kLayoutUs);
}

}  // namespace
}  // namespace tw::platform
