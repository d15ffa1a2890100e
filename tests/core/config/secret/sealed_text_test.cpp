/*
 * Checks the sealed text format, a fixed prefix followed by Base64, from sealing to opening. Two
 * kinds of failure are kept apart: a text that is malformed gives kInvalidArgument, while a
 * well-formed one that does not open under the key gives kNotFound.
 */
#include "core/config/secret/sealed_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::secret {
namespace {

using ::testing::StartsWith;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;
using ::tw::testing::IsOkAnd;

// If no key can be made, the test is marked as failed and a default key returned, so a failed
// Result is not dereferenced.
Key make_key() {
  Result<Key> k = Key::random();
  EXPECT_THAT(k, IsOk());
  return k ? *k : Key();
}

TEST(SealedText, RoundTripsAnyTextUnderTheSameKey) {
  const Key key = make_key();
  // The last text looks sealed itself and still has to be sealed again and come back with its
  // prefix.
  for (std::string_view clear : {"", "hunter2", "密码 with\ttab", "tw-sealed:1:nested"}) {
    SCOPED_TRACE(clear);
    Result<std::string> sealed = seal_text(clear, key);
    ASSERT_THAT(sealed, IsOk());
    EXPECT_THAT(*sealed, StartsWith("tw-sealed:1:"));
    EXPECT_TRUE(is_sealed(*sealed));
    // A search for an empty string matches at position 0, so the empty case looks for a byte that
    // Base64 does not use.
    EXPECT_EQ(sealed->find(clear.empty() ? "\x01" : clear), std::string::npos);
    EXPECT_THAT(open_sealed_text(*sealed, key), IsOkAnd(std::string(clear)));
  }
}

TEST(SealedText, FreshNonceEachTime) {
  const Key key = make_key();
  EXPECT_NE(*seal_text("same", key), *seal_text("same", key));
}

TEST(SealedText, OtherKeyOrAlteredTextDoesNotOpen) {
  const Key key = make_key();
  const std::string sealed = *seal_text("hunter2", key);

  Result<std::string> other = open_sealed_text(sealed, make_key());
  EXPECT_THAT(other, HasCode(ErrorCode::kNotFound));

  std::string altered = sealed;
  // Base64 padding takes at most the last two characters, so the third from the end is data. It is
  // swapped for another letter of the alphabet, which keeps the text decodable and moves the
  // failure to the opening step.
  char& c = altered[altered.size() - 3];
  c = c == 'A' ? 'B' : 'A';
  Result<std::string> r = open_sealed_text(altered, key);
  EXPECT_THAT(r, HasCode(ErrorCode::kNotFound));
}

TEST(SealedText, MalformedTextsAreRejected) {
  const Key key = make_key();
  struct Case {
    const char* text;
    const char* message;
  };
  // AAAA decodes to three bytes, so it is valid Base64 but too short; a trailing space is rejected
  // and not skipped.
  const Case cases[] = {
      {"hunter2", "not a sealed text"},
      {"tw-sealed:2:AAAA", "not a sealed text"},
      {"tw-sealed:1:", "sealed text is too short"},
      {"tw-sealed:1:AAAA", "sealed text is too short"},
      {"tw-sealed:1:@@@@", "sealed text is not valid Base64"},
      {"tw-sealed:1:AAAA ", "sealed text is not valid Base64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<std::string> r = open_sealed_text(c.text, key);
    ASSERT_THAT(r, HasCode(ErrorCode::kInvalidArgument));
    EXPECT_EQ(r.error().message(), c.message);
  }
}

}  // namespace
}  // namespace tw::secret
