// MatchesPattern(p): a string that the ECMAScript regular expression `p`
// matches whole, the same on both systems. GoogleTest's own regular
// expressions are POSIX ones on Linux but a small subset on Windows (no
// character classes, no counts), so tests match through std::regex here.
#pragma once

#include <string>
#include <string_view>

#include <gmock/gmock.h>

namespace tw::testing {

bool fully_matches(std::string_view text, const std::string& pattern);

MATCHER_P(MatchesPattern, pattern, "matches the pattern " + std::string(pattern)) {
  return fully_matches(arg, pattern);
}

}  // namespace tw::testing
