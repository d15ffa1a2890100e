/*
 * Pins the text of a log timestamp with fixed local times, then checks the clock-driven form by
 * shape alone and the fixed-buffer form against the string one.
 */
#include "core/os/log/timestamp.h"

#include <array>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(LogTimestamp, IsZeroPaddedWithMilliseconds) {
  EXPECT_EQ(format_log_timestamp({{2025, 3, 7, 9, 5, 2}, 45}), "2025-03-07 09:05:02.045");
  // A year below 1000 is padded to four digits, and second 60 is printed as given, not carried
  // into the next minute.
  EXPECT_EQ(format_log_timestamp({{999, 12, 31, 23, 59, 60}, 999}), "0999-12-31 23:59:60.999");

  // The real one has the same shape: a digit wherever the pattern has 'd'.
  const std::string_view shape = "dddd-dd-dd dd:dd:dd.ddd";
  const std::string now = log_timestamp();
  // Stops the test on a size mismatch, since the loop indexes now with positions from shape.
  ASSERT_EQ(now.size(), shape.size()) << now;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd') {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(now[i]))) << now;
    } else {
      EXPECT_EQ(now[i], shape[i]) << now;
    }
  }
}

TEST(LogTimestamp, FixedBufferFormIsTheSameText) {
  for (const LocalTime when :
       {LocalTime{{2025, 3, 7, 9, 5, 2}, 45}, LocalTime{{1, 1, 1, 0, 0, 0}, 0}}) {
    std::array<char, kLogTimestampSize> out{};
    write_log_timestamp(when, out);
    EXPECT_EQ(std::string(out.data(), out.size()), format_log_timestamp(when));
  }
}

}  // namespace
}  // namespace tw
