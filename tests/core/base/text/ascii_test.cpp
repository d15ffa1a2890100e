/*
 * Checks that case folding touches the letters A-Z and leaves other bytes alone.
 */
#include "core/base/text/ascii.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace {

TEST(Ascii, EqualityIgnoresOnlyAsciiCase) {
  EXPECT_TRUE(ascii_iequals("AUTO", "auto"));
  EXPECT_TRUE(ascii_iequals("", ""));
  EXPECT_FALSE(ascii_iequals("auto", "aut"));
  EXPECT_FALSE(ascii_iequals("auto ", "auto"));
  // In each of these three pairs the differing bytes are 0x20 apart, just like "A" and "a", so a
  // comparison that simply ignored that bit would wrongly match them.
  EXPECT_FALSE(ascii_iequals("\xC3\x84", "\xC3\xA4"));  // Ä vs ä
  EXPECT_FALSE(ascii_iequals("@", "`"));                // neighbours of A-Z / a-z
  EXPECT_FALSE(ascii_iequals("[", "{"));
}

TEST(Ascii, LowerMapsOnlyAsciiLetters) {
  EXPECT_EQ(ascii_lower("KeePassXC.EXE"), "keepassxc.exe");
  EXPECT_EQ(ascii_lower("\xC3\x84@[Z"), "\xC3\x84@[z");
}

}  // namespace
}  // namespace tw::text
