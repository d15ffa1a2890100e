#include "core/base/text/unicode.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::text {
namespace {

TEST(Unicode, TrimsWhiteSpacePropertyFromBothEnds) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"  de-DE\t\n", "de-DE"},
      {"\u3000\u00A0auto\u2028\u0085", "auto"},  // ideographic, no-break, line separators
      {"   ", ""},
      {"", ""},
      {"a b", "a b"},
      {"\u200Bx", "\u200Bx"},          // zero width space is not White_Space
      {"\xFF x \xFF", "\xFF x \xFF"},  // ill-formed bytes are not white space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(trim_white_space(c.in), c.out);
  }
}

TEST(Unicode, LowerCaseUsesFullMappingsWithContext) {
  EXPECT_EQ(lower_case("ZH-Hans-TW"), "zh-hans-tw");
  EXPECT_EQ(lower_case("\u0130STANBUL \u03A3\u0391\u03A3"), "i\u0307stanbul \u03C3\u03B1\u03C2");
  EXPECT_EQ(lower_case("I"), "i");  // never Turkish dotless
  EXPECT_EQ(lower_case("\u00C4\xFF"), "\u00E4\xFF");
  EXPECT_EQ(lower_case("\u10A0\U0001E900\u1E9E"), "\u2D00\U0001E922\u00DF");  // far deltas
}

TEST(Unicode, CapitalSigmaIsFinalOnlyAfterACasedLetterAndBeforeNone) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2"},
      {"\u03A3", "\u03C3"},                            // no letter before it
      {"\u0391\u03A3\u0391", "\u03B1\u03C3\u03B1"},    // inside a word
      {"\u0391\u03A3 1", "\u03B1\u03C2 1"},            // before an uncased character
      {"\u0391'\u03A3", "\u03B1'\u03C2"},              // the apostrophe is looked past
      {"\u0391\u03A3'\u0391", "\u03B1\u03C3'\u03B1"},  // on both sides
      {"\u0391\u0345\u03A3", "\u03B1\u0345\u03C2"},    // cased but looked past
      {"a\u03A3", "a\u03C2"},                          // any cased letter counts
      {"\u0391\u03A3\xFF", "\u03B1\u03C2\xFF"},        // ill-formed bytes end the word
      {"\xFF\u03A3", "\xFF\u03C3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(lower_case(c.in), c.out);
  }
}

TEST(Unicode, LowerCaseScalarsMapsEachCharacterAlone) {
  EXPECT_EQ(lower_case_scalars("A\u0130b"), U"ai\u0307b");
  EXPECT_EQ(lower_case_scalars("\u039F\u03A3"), U"\u03BF\u03C3");  // no final-sigma rule
  EXPECT_EQ(lower_case_scalars("\u4E2D\U0001D400"), U"\u4E2D\U0001D400");
  EXPECT_EQ(lower_case_scalars("\U00010400"), U"\U00010428");  // Deseret, outside the BMP
  EXPECT_EQ(lower_case_scalars("a\xFF"), U"a\uFFFD");
  EXPECT_EQ(lower_case_scalars("\xE4\xB8Z"), U"\uFFFDz");  // one U+FFFD per maximal subpart
}

}  // namespace
}  // namespace tw::text
