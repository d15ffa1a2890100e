#include "core/base/error/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::HasCode;
using ::tw::testing::IsOkAnd;

Result<int> parse_positive(int v) {
  if (v <= 0) return fail(ErrorCode::kInvalidArgument, "not positive");
  return v;
}

TEST(Error, ContextIsPrependedOutermostFirst) {
  Result<int> r = parse_positive(-1);
  ASSERT_FALSE(r);
  r.error().add_context("key `order`").add_context("reading config.json");
  EXPECT_THAT(r, ErrText("reading config.json: key `order`: not positive"));
  EXPECT_THAT(r, HasCode(ErrorCode::kInvalidArgument));
  EXPECT_EQ(error_code_name(r.error().code()), "invalid_argument");
  EXPECT_GT(r.error().where().line(), 0u);
}

TEST(Error, ValuesPassThrough) {
  EXPECT_THAT(parse_positive(3), IsOkAnd(3));
}

struct Pair {
  int a = 0;
  int b = 0;
};

TEST(Error, MatchersTakePolymorphicInnerMatchers) {
  Result<Pair> r = Pair{1, 2};
  EXPECT_THAT(r, IsOkAnd(::testing::Field(&Pair::b, 2)));
  EXPECT_THAT(r, ::testing::Not(IsOkAnd(::testing::Field(&Pair::a, 2))));
  Result<Pair> e = fail(ErrorCode::kNotFound, "gone");
  EXPECT_THAT(e, tw::testing::IsErr(::testing::Property(&Error::code, ErrorCode::kNotFound)));
}

TEST(Error, HasCodeMatchesOnlyAnErrorOfThatCode) {
  const Result<int> io = fail(ErrorCode::kIo, "disk gone");
  EXPECT_THAT(io, HasCode(ErrorCode::kIo));
  EXPECT_THAT(io, ::testing::Not(HasCode(ErrorCode::kNotFound)));
  EXPECT_THAT(Result<int>(1), ::testing::Not(HasCode(ErrorCode::kIo)));
}

}  // namespace
}  // namespace tw
