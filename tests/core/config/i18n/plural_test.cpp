/*
 * Pins the two steps from a count written as text to a plural form: parse_count turns text into a
 * signed integer or nothing, and plural_category picks the form for a language. Both are checked
 * at the ends of the 64-bit range and on signed input.
 */
#include "core/config/i18n/plural.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::i18n {
namespace {

using PC = PluralCategory;

TEST(Plural, CategoriesPerLanguage) {
  struct Case {
    Language lang;
    std::int64_t n;
    PluralCategory want;
  };
  // Russian goes by the last digits: 21 ends in 1 and is kOne, but 111 ends in 11 and is kMany.
  // The sign counts as well, since 22 is kFew and -22 is kMany. The lowest int64 has no positive
  // counterpart, so working from an absolute value would overflow.
  const Case cases[] = {
      {Language::kRuRu, 1, PC::kOne},
      {Language::kRuRu, 3, PC::kFew},
      {Language::kRuRu, 5, PC::kMany},
      {Language::kRuRu, 11, PC::kMany},
      {Language::kRuRu, 12, PC::kMany},
      {Language::kRuRu, 14, PC::kMany},
      {Language::kRuRu, 21, PC::kOne},
      {Language::kRuRu, 22, PC::kFew},
      {Language::kRuRu, 111, PC::kMany},
      {Language::kRuRu, 0, PC::kMany},
      {Language::kRuRu, -1, PC::kMany},
      {Language::kRuRu, -22, PC::kMany},
      {Language::kFrFr, 0, PC::kOne},
      {Language::kFrFr, 1, PC::kOne},
      {Language::kFrFr, -1, PC::kOther},
      {Language::kFrFr, 2, PC::kOther},
      {Language::kPtBr, 0, PC::kOne},
      {Language::kEnUs, 1, PC::kOne},
      {Language::kEnUs, -1, PC::kOther},
      {Language::kEnUs, 0, PC::kOther},
      {Language::kDeDe, 1, PC::kOne},
      {Language::kItIt, 2, PC::kOther},
      {Language::kEsEs, 1, PC::kOne},
      {Language::kJaJp, 1, PC::kOther},
      {Language::kKoKr, 1, PC::kOther},
      {Language::kZhCn, 1, PC::kOther},
      {Language::kZhTw, 1, PC::kOther},
      {Language::kRuRu, std::numeric_limits<std::int64_t>::min(), PC::kMany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << language_code(c.lang) << " " << c.n);
    EXPECT_EQ(plural_category(c.lang, c.n), c.want);
  }
  // The suffix has no underscore; table keys add one between base and form, as in "n_few".
  EXPECT_EQ(plural_suffix(PC::kFew), "few");
  EXPECT_EQ(plural_suffix(PC::kOther), "other");
}

TEST(Plural, ParseCountReadsOnlySignedDecimalIntegers) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> want;
  };
  // The digits 9223372036854775808 fit only with a minus sign. "+-1" guards a parser that strips
  // the plus first, because what remains would read as -1.
  const Case cases[] = {
      {"3", 3},
      {"+1", 1},
      {"-1", -1},
      {" 7 ", 7},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},  // 2^63
      {"1.0", std::nullopt},
      {"1e0", std::nullopt},
      {" ", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_count(c.text), c.want);
  }
}

}  // namespace
}  // namespace tw::i18n
