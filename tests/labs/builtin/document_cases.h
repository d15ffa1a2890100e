// Mutated copies of a built-in document and the reader errors they must give.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/error/error.h"

namespace tw::labs::testing {

// `document` with its first `from` replaced by `to`.
inline std::string replaced(std::string_view document, std::string_view from, std::string_view to) {
  std::string copy(document);
  const std::size_t at = copy.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return copy;
  return copy.replace(at, from.size(), to);
}

struct BadDocument {
  std::string text;
  std::string message;  // a part of the error's text
};

// Each document fails to parse with an error that starts with `prefix` and
// holds its message.
template <typename T>
void expect_failures(Result<T> (*parse)(std::string_view), std::string_view prefix,
                     std::span<const BadDocument> cases) {
  for (const BadDocument& c : cases) {
    auto got = parse(c.text);
    ASSERT_FALSE(got.has_value()) << c.message;
    EXPECT_THAT(got.error().message(), ::testing::StartsWith(std::string(prefix)));
    EXPECT_THAT(got.error().message(), ::testing::HasSubstr(c.message));
  }
}

}  // namespace tw::labs::testing
