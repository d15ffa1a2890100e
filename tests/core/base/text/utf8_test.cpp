/*
 * Covers UTF-8 validation, decoding forwards and backwards, BOM stripping and cutting text to a
 * byte limit. The validation and forward decoding tests share one rule: an error spans the longest
 * prefix that could still have begun a character, and input that merely ends too soon is told
 * apart from input that is wrong. Positions, lengths and limits are counted in bytes, not
 * characters.
 */
#include "core/base/text/utf8.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::text {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOk;

TEST(Utf8, AcceptsWellFormedText) {
  // The escaped rows are edges of the valid range: U+FFFF, U+10FFFF, and U+D7FF, the last code
  // point before the surrogates.
  for (std::string_view ok : {"", "plain ascii", "中文 text", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF",
                              "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"}) {
    SCOPED_TRACE(ok);
    EXPECT_THAT(validate_utf8(ok), IsOk());
  }
}

TEST(Utf8, ReportsTheMaximalInvalidSubpart) {
  struct Case {
    std::string_view bytes;
    std::string_view message;
  };
  // In E4 B8 41 the first two bytes could begin a character and 41 cannot continue it, so the
  // error is 2 bytes long. In E0 80 the second byte is already out of range after E0, so the lead
  // alone is the error.
  const Case cases[] = {
      {"\x61\xFF", "invalid utf-8 sequence of 1 bytes from index 1"},
      {"\xE4\xB8\x41", "invalid utf-8 sequence of 2 bytes from index 0"},
      {"\xE4\xB8", "incomplete utf-8 byte sequence from index 0"},
      {"ab\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 2"},
      {"\x80", "invalid utf-8 sequence of 1 bytes from index 0"},              // stray continuation
      {"\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0"},          // overlong lead
      {"\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong 3-byte
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // surrogate
      {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // > U+10FFFF
      {"\xF0\x9F\x98\x41", "invalid utf-8 sequence of 3 bytes from index 0"},
      {"\xF5\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xC3", "incomplete utf-8 byte sequence from index 0"},
      // A bad second byte is reported as such even at the very end.
      {"\xE0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xC3\xA9\xC3", "incomplete utf-8 byte sequence from index 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_THAT(validate_utf8(c.bytes), ErrText(std::string(c.message)));
  }
}

TEST(Utf8, ErrorCarriesIndexAndLength) {
  // "ok" fills indexes 0 and 1, so the error starts at 2 and covers E4 B8.
  auto r = validate_utf8("ok\xE4\xB8\x41");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (Utf8Error{2, 2}));
}

TEST(Utf8, DecodesOneCharacterOrItsMaximalInvalidSubpart) {
  using enum Utf8Status;
  struct Case {
    std::string_view bytes;
    std::size_t at;
    Utf8Char out;
  };
  // A failed decode still reports how many bytes it covers, at least one in these rows, so a
  // caller that steps by the length moves on. F0 9F 98 is truncated, not invalid, because one more
  // byte could complete it.
  const Case cases[] = {
      {"a", 0, {U'a', 1, kWellFormed}},
      {"x\xC3\xA9", 1, {U'\u00E9', 2, kWellFormed}},
      {"\xE4\xB8\xAD", 0, {U'\u4E2D', 3, kWellFormed}},
      {"\xF4\x8F\xBF\xBF", 0, {U'\U0010FFFF', 4, kWellFormed}},
      {"\x80", 0, {0, 1, kInvalid}},
      {"\xE4\xB8\x41", 0, {0, 2, kInvalid}},  // the 'A' after it is not swallowed
      {"\xED\xA0\x80", 0, {0, 1, kInvalid}},  // surrogate
      {"\xF0\x9F\x98", 0, {0, 3, kTruncated}},
  };
  for (const Case& c : cases) {
    // Printed in escaped form because the bytes may not be valid UTF-8.
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_utf8(c.bytes, c.at), c.out);
  }
}

TEST(Utf8, DecodesTheWholeCharacterBeforeAPosition) {
  using enum Utf8Status;
  // The result when no whole character ends at the position. Its length is 0, unlike the failures
  // of decode_utf8 above, so stepping back by it would not move.
  constexpr Utf8Char kNone{0, 0, kInvalid};
  struct Case {
    std::string_view bytes;
    std::size_t end;
    Utf8Char out;
  };
  // Bytes from the end position on play no part: with end 3, the "z" after U+3000 is not looked
  // at. The character must end exactly there, so C3 A9 A9 with end 3 fails although C3 A9 is
  // whole.
  const Case cases[] = {
      {"ab", 2, {U'b', 1, kWellFormed}},
      {"a\xC3\xA9", 3, {U'\u00E9', 2, kWellFormed}},
      {"\xF0\x9F\x98\x80", 4, {U'\U0001F600', 4, kWellFormed}},
      {"\xE3\x80\x80z", 3, {U'\u3000', 3, kWellFormed}},
      {"", 0, kNone},
      {"\xE4\xB8", 2, kNone},          // a cut-off character
      {"\xC3\xA9\xA9", 3, kNone},      // one continuation byte too many
      {"\x80\x80\x80\x80", 4, kNone},  // no lead within reach
      {"\xC3", 1, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes) + " end " + std::to_string(c.end));
    EXPECT_EQ(decode_utf8_before(c.bytes, c.end), c.out);
  }
}

TEST(Utf8, StripsEveryLeadingBomOnly) {
  EXPECT_EQ(strip_leading_boms("\xEF\xBB\xBF\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(strip_leading_boms("\xEF\xBB\xBF"), "");
  EXPECT_EQ(strip_leading_boms("{}\xEF\xBB\xBF"), "{}\xEF\xBB\xBF");
  EXPECT_EQ(strip_leading_boms("\xEF\xBB"), "\xEF\xBB");  // half a BOM stays
}

}  // namespace
}  // namespace tw::text

// Stands outside the namespace, hence the qualified call below.
TEST(Utf8, PrefixNeverCutsACharacter) {
  struct Case {
    std::string_view text;
    std::size_t max;
    std::string_view out;
  };
  // With limit 4, "ab" plus a 3-byte character would end in E4 B8, so the cut moves back to 2;
  // limit 5 fits it whole. The result can be empty for non-empty text, when the first character is
  // longer than the limit.
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"ab\xE4\xB8\xAD", 4, "ab"},  // 中 would be cut after its first byte
      {"ab\xE4\xB8\xAD", 3, "ab"},  // cut right after the lead byte
      {"ab\xE4\xB8\xAD", 5, "ab\xE4\xB8\xAD"},
      {"\xF0\x9F\x98\x80x", 2, ""},  // nothing of a 4-byte character fits
      {"\xF0\x9F\x98\x80x", 4, "\xF0\x9F\x98\x80"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text) + " max " + std::to_string(c.max));
    EXPECT_EQ(tw::text::utf8_prefix(c.text, c.max), c.out);
  }
}
