/*
 * Checks how number_after_key reads the unsigned decimal number that follows a key in header-like
 * text, and when it gives nullopt instead.
 */
#include "core/base/text/decimal.h"

#include <gtest/gtest.h>

namespace tw::text {
namespace {

TEST(NumberAfterKey, ReadsTheNumberUpToTheLineEnd) {
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> want;
  };
  // Leading zeros, spaces around the number and one plus sign are accepted, and either "\r" or
  // "\n" ends the line. The range ends at 2^64 - 1: one more gives nullopt rather than a wrapped
  // value.
  const Case cases[] = {
      {"Version:0.9\r\nStartFragment:0000000139\r\nEndFragment:1\r\n", 139},
      {"StartFragment: +42 \n", 42},
      {"StartFragment:18446744073709551615\r", 18446744073709551615ULL},
      // The first occurrence counts, even when a later one would read.
      {"StartFragment:x\nStartFragment:5\n", std::nullopt},
      {"StartFragment:139", std::nullopt},  // no line end follows
      {"StartFragment:+\r\n", std::nullopt},
      {"StartFragment:\r\n", std::nullopt},
      {"StartFragment:-5\r\n", std::nullopt},
      {"StartFragment:1 2\r\n", std::nullopt},
      {"StartFragment:18446744073709551616\r\n", std::nullopt},  // 2^64
      {"EndFragment:5\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_after_key(c.text, "StartFragment:"), c.want);
  }
}

}  // namespace
}  // namespace tw::text
