// GoogleTest matchers for std::expected results: IsOk(), IsOkAnd(m),
// IsErr(m) matches the error value, ErrText(m) an Error's or JsonError's
// text(), HasCode(c) an Error's code. Print the error on failure so a test
// shows why it broke.
#pragma once

#include <expected>
#include <ostream>
#include <string>

#include <gmock/gmock.h>

#include "core/base/error/error.h"

namespace tw::testing {

namespace detail {
template <typename E>
std::string describe_error(const E& e) {
  if constexpr (requires { e.text(); }) {
    return e.text();
  } else {
    return ::testing::PrintToString(e);
  }
}
}  // namespace detail

MATCHER(IsOk, "is a value") {
  if (arg.has_value()) return true;
  *result_listener << "which is an error: " << detail::describe_error(arg.error());
  return false;
}

// The description is fixed because `inner` may be a polymorphic matcher
// (Field, ElementsAre, …) that has no single value type to describe with.
MATCHER_P(IsOkAnd, inner, "is a value that matches") {
  if (!arg.has_value()) {
    *result_listener << "which is an error: " << detail::describe_error(arg.error());
    return false;
  }
  return ::testing::ExplainMatchResult(inner, *arg, result_listener);
}

MATCHER_P(IsErr, inner, "is an error that matches") {
  if (arg.has_value()) {
    *result_listener << "which is a value";
    return false;
  }
  return ::testing::ExplainMatchResult(inner, arg.error(), result_listener);
}

// Matches an error whose text() satisfies `inner` (a string or a matcher).
MATCHER_P(ErrText, inner,
          "is an error whose text " +
              ::testing::DescribeMatcher<std::string>(::testing::MatcherCast<std::string>(inner))) {
  if (arg.has_value()) {
    *result_listener << "which is a value";
    return false;
  }
  std::string text = arg.error().text();
  *result_listener << "whose text is \"" << text << "\"";
  return ::testing::Matches(::testing::MatcherCast<std::string>(inner))(text);
}

// Matches an error whose code is `code`: EXPECT_THAT(r, HasCode(ErrorCode::kIo)).
MATCHER_P(HasCode, code,
          std::string("is an error with code ") + std::string(::tw::error_code_name(code))) {
  if (arg.has_value()) {
    *result_listener << "which is a value";
    return false;
  }
  const ::tw::Error& error = arg.error();
  *result_listener << "which is " << ::tw::error_code_name(error.code()) << ": " << error.text();
  return error.code() == code;
}

}  // namespace tw::testing
