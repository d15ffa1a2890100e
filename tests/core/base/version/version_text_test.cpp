/*
 * Checks that version text is read as exactly three unsigned decimal parts with an optional
 * lowercase "v", and that the resulting triples compare part by part from the left.
 */
#include "core/base/version/version_text.h"

#include <gtest/gtest.h>

namespace tw::version {
namespace {

TEST(VersionText, ReadsThreeDecimalParts) {
  struct Case {
    const char* text;
    std::optional<VersionTriple> want;
  };
  // Leading zeros are dropped, so "0001.02.3" equals 1.2.3. Each part must be non-empty and digits
  // only, which rules out signs, spaces and suffixes. 2^64 - 1 is accepted as a part, and one more
  // gives nullopt.
  const Case cases[] = {
      {"v1.2.3", VersionTriple{1, 2, 3}},
      {"1.2.3", VersionTriple{1, 2, 3}},
      {"0001.02.3", VersionTriple{1, 2, 3}},
      {"18446744073709551615.0.0", VersionTriple{18446744073709551615u, 0, 0}},
      {"18446744073709551616.0.0", std::nullopt},
      {"1.2", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"1..3", std::nullopt},
      {"1.2.x", std::nullopt},
      {"V1.2.3", std::nullopt},
      {"vv1.2.3", std::nullopt},
      {"1.2.3-beta", std::nullopt},
      {"1.2.-3", std::nullopt},
      {"+1.2.3", std::nullopt},
      {" 1.2.3", std::nullopt},
      {"1.2.3.", std::nullopt},
      {"", std::nullopt},
      {"v", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_version_text(c.text), c.want);
  }
}

TEST(VersionText, ComparesMajorThenMinorThenPatch) {
  // The larger minor and patch on the left must not outweigh the smaller major.
  EXPECT_LT((VersionTriple{1, 9, 9}), (VersionTriple{2, 0, 0}));
  EXPECT_LT((VersionTriple{1, 2, 9}), (VersionTriple{1, 3, 0}));
  EXPECT_LT((VersionTriple{1, 2, 3}), (VersionTriple{1, 2, 4}));
  EXPECT_EQ((VersionTriple{1, 2, 3}), *parse_version_text("v1.2.3"));
}

}  // namespace
}  // namespace tw::version
