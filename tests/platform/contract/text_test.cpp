/*
 * Checks conversion between UTF-8 and UTF-16, and that the malformed samples give one U+FFFD for
 * each byte, so the cut-short E4 B8 gives two, not one.
 */
#include "platform/text/utf16.h"

#include <gtest/gtest.h>

namespace tw::platform {
namespace {

TEST(ContractText, RoundTripsAndReplacesMalformedUtf8) {
  // U+1F600 lies past U+FFFF, so its four bytes become the surrogate pair D83D DE00.
  EXPECT_EQ(to_utf16("a\xE4\xB8\xAD\xF0\x9F\x98\x80"),
            (std::u16string{u'a', u'\u4E2D', 0xD83D, 0xDE00}));
  EXPECT_EQ(to_utf8(to_utf16("a\xE4\xB8\xAD\xF0\x9F\x98\x80")), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(to_utf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));              // overlong
  EXPECT_EQ(to_utf16("\xED\xA0\x80"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD}));  // surrogate
  EXPECT_EQ(to_utf16("\xE4\xB8"), (std::u16string{0xFFFD, 0xFFFD}));              // cut short
}

}  // namespace
}  // namespace tw::platform
