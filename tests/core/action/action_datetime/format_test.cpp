#include "core/action/action_datetime/format.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOk;
using ::tw::testing::IsOkAnd;

constexpr LocalDateTime kWhen{2026, 10, 24, 14, 30, 5};

TEST(FormatDatetime, ReplacesTokensAndKeepsTheRest) {
  struct Case {
    std::string_view pattern;
    std::string_view out;
  };
  const Case cases[] = {
      {"YYYY-MM-DD", "2026-10-24"},
      {"YYYY年MM月DD日", "2026年10月24日"},
      {"MM/DD/YYYY", "10/24/2026"},
      {"HH:mm:ss", "14:30:05"},
      {"YYYY-MM-DD HH:mm", "2026-10-24 14:30"},
      {"MMM", "10M"},
      {"yyyy Y hh", "yyyy Y hh"},
      {"YYYYY", "2026Y"},
      {"'YYYY' YYYY", "YYYY 2026"},
      {"It''s HH", "It's 14"},
      {"''''", "''"},
      {"'It''s' HH", "It's 14"},
      {"'日付' DD", "日付 24"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_THAT(format_datetime(c.pattern, kWhen), IsOkAnd(std::string(c.out)));
  }
  EXPECT_THAT(format_datetime("YYYY-MM-DD", {7, 1, 2, 3, 4, 5}),
              IsOkAnd(std::string("0007-01-02")));
}

TEST(FormatDatetime, RejectsImpossibleDatesAndTimes) {
  const LocalDateTime bad[] = {
      {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0}, {2026, 4, 31, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
      {2026, 2, 29, 0, 0, 0}, {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 61},
  };
  for (const LocalDateTime& t : bad) {
    SCOPED_TRACE(
        fmt::format("{}-{}-{} {}:{}:{}", t.year, t.month, t.day, t.hour, t.minute, t.second));
    EXPECT_THAT(format_datetime("YYYY", t), ErrText("Invalid local date/time"));
  }
  const LocalDateTime good[] = {
      {2000, 2, 29, 0, 0, 0}, {2024, 2, 29, 0, 0, 0},  {2026, 12, 31, 23, 59, 60},
      {1, 1, 1, 0, 0, 0},     {9999, 12, 31, 0, 0, 0}, {2026, 4, 30, 0, 0, 0},
  };
  for (const LocalDateTime& t : good) {
    SCOPED_TRACE(fmt::format("{}-{}-{}", t.year, t.month, t.day));
    EXPECT_THAT(format_datetime("YYYY", t), IsOk());
  }
}

TEST(FormatDatetime, RejectsAnUnpairedQuote) {
  for (std::string_view pattern : {"'", "'YYYY", "YYYY '''", "It's HH"}) {
    SCOPED_TRACE(pattern);
    EXPECT_THAT(format_datetime(pattern, kWhen), ErrText("Unclosed quote in date/time pattern"));
  }
  // The date is checked before the pattern.
  EXPECT_THAT(format_datetime("'", {2026, 2, 30, 0, 0, 0}), ErrText("Invalid local date/time"));
}

}  // namespace
}  // namespace tw
