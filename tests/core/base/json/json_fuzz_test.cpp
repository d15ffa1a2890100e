// Seeded random mutations of JSON texts: each gives a value or an error, and
// a value written in either layout reads back to itself and the same bytes.
#include <string>

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "support/mutations.h"

namespace tw::json {
namespace {

TEST(JsonFuzz, EveryTextGivesAValueOrAnErrorAndValuesWriteBackTheSame) {
  testing::Mutator mutator(
      {R"({"a":[1,-2,3.5e-7,true,false,null],"b":{"c":"d\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"}})",
       R"([18446744073709551615,-9223372036854775808,0.1,1e308,-0.0,{"":[]}])",
       "{\n  \"scopes\": [\n    {\n      \"id\": \"global\",\n      \"name\": \"é中\"\n    }\n  "
       "]\n}",
       R"({"k":1,"k":2})", R"("\u0000")"},
      {"{", "}", "[",     "]",   ",",       ":",       "\"",  "null",   "true", "-",
       "0", "e", "1e400", "\\u", "\\ud800", "\\udc00", "\\q", "\"k\":", "\t",   "\r\n"},
      20261231);
  std::size_t read = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string text = mutator.next();
    SCOPED_TRACE(text);
    const Parsed<Value> value = parse(text);
    if (!value) {
      EXPECT_FALSE(value.error().message().empty());
      continue;
    }
    ++read;
    for (const auto write : {&to_compact<Value>, &to_pretty<Value>}) {
      const std::string written = write(*value);
      const Parsed<Value> again = parse(written);
      ASSERT_TRUE(again.has_value()) << written << "\n" << again.error().text();
      EXPECT_EQ(*again, *value) << written;
      EXPECT_EQ(write(*again), written);
    }
  }
  EXPECT_GT(read, 500u);  // enough stay valid to reach the writer
}

}  // namespace
}  // namespace tw::json
