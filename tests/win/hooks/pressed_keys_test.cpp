#include "win/hooks/pressed_keys.h"

#include <gtest/gtest.h>

namespace tw::win {
namespace {

TEST(PressedKeysTest, BitIsExtendedHalfPlusLowScanByte) {
  struct Case {
    std::uint32_t scan;
    bool extended;
    std::size_t bit;
  };
  for (const Case c : {Case{0x1E, false, 0x1E}, Case{0x1E, true, 256 + 0x1E},
                       Case{0x11E, false, 0x1E}, Case{0xFFFF, true, 511}, Case{0, false, 0}}) {
    EXPECT_EQ(PressedKeys::key_bit(c.scan, c.extended), c.bit) << c.scan << ' ' << c.extended;
  }
}

TEST(PressedKeysTest, PressOfHeldKeyIsRepeatUntilReleased) {
  PressedKeys keys;
  EXPECT_EQ(keys.note(0x1E, false, true), false);
  EXPECT_EQ(keys.note(0x1E, false, true), true);
  EXPECT_EQ(keys.note(0x1E, false, true), true);
  EXPECT_EQ(keys.note(0x1E, false, false), false);
  EXPECT_EQ(keys.note(0x1E, false, true), false);
}

TEST(PressedKeysTest, ExtendedAndPlainCodesAreSeparateKeys) {
  PressedKeys keys;
  ASSERT_EQ(keys.note(0x1D, false, true), false);  // left Ctrl
  EXPECT_EQ(keys.note(0x1D, true, true), false);   // right Ctrl
  EXPECT_EQ(keys.note(0x1D, true, false), false);
  EXPECT_EQ(keys.note(0x1D, false, true), true);  // left still held
  EXPECT_EQ(keys.note(0x1D, true, true), false);
}

TEST(PressedKeysTest, HighScanBitsShareTheKeyOfTheLowByte) {
  PressedKeys keys;
  ASSERT_EQ(keys.note(0x0130, false, true), false);
  EXPECT_EQ(keys.note(0x30, false, true), true);
}

TEST(PressedKeysTest, ClearForgetsHeldKeys) {
  PressedKeys keys;
  ASSERT_EQ(keys.note(0x2A, false, true), false);
  ASSERT_EQ(keys.note(0x4B, true, true), false);
  keys.clear();
  EXPECT_EQ(keys.note(0x2A, false, true), false);
  EXPECT_EQ(keys.note(0x4B, true, true), false);
}

}  // namespace
}  // namespace tw::win
