#include "core/base/json/reader.h"

#include <string>

#include <gtest/gtest.h>

#include "core/base/json/writer.h"
#include "core/base/text/utf8.h"
#include "support/expected_matchers.h"

namespace tw::json {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOk;

struct SyntaxCase {
  std::string text;
  std::string error;
};

TEST(JsonReader, SyntaxErrorsCarryMessageAndPosition) {
  const SyntaxCase cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  ", "EOF while parsing a value at line 1 column 2"},
      {R"({"a":1}{})", "trailing characters at line 1 column 8"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {R"("\q")", "invalid escape at line 1 column 3"},
      {R"("\u00zz")", "invalid escape at line 1 column 7"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {R"({"a": f)", "EOF while parsing a value at line 1 column 7"},
      {"[tru]", "expected ident at line 1 column 5"},
      {"[nul", "EOF while parsing a value at line 1 column 4"},
      {"nul1", "expected ident at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 7"},
      {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
      {R"("\ud800")", "unexpected end of hex escape at line 1 column 8"},
      {R"("\ud800)", "EOF while parsing a string at line 1 column 7"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {R"({"a")", "EOF while parsing an object at line 1 column 4"},
      {R"("abc)", "EOF while parsing a string at line 1 column 4"},
      {"x", "expected value at line 1 column 1"},
      {"[,1]", "expected value at line 1 column 2"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"\"a\x01\"",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 "
       "column 3"},
      {"[1,\n  2,]", "trailing comma at line 2 column 5"},
      {"[1,\n", "EOF while parsing a value at line 2 column 0"},
      {"// c\n1", "expected value at line 1 column 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse(c.text), ErrText(c.error));
  }
}

TEST(JsonReader, TextOfOnlyByteOrderMarksIsEmptyOnceStripped) {
  EXPECT_THAT(parse(text::strip_leading_boms("\xEF\xBB\xBF\xEF\xBB\xBF")),
              ErrText("EOF while parsing a value at line 1 column 0"));
}

TEST(JsonReader, IllFormedUtf8GetsTheValidationMessage) {
  EXPECT_THAT(parse("\"a\xff\""), ErrText("invalid utf-8 sequence of 1 bytes from index 2"));
  // Used directly, the reader still refuses such a string.
  Reader in("\"\xe4\xb8\"");
  std::string s;
  EXPECT_THAT(read_json(in, s), ErrText("invalid unicode code point at line 1 column 4"));
}

std::string nested(int levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

TEST(JsonReader, NestingStopsAtTheHundredAndTwentyEighthLevel) {
  EXPECT_THAT(parse(nested(127)), IsOk());
  EXPECT_THAT(parse(nested(128)), ErrText("recursion limit exceeded at line 1 column 128"));
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += R"({"a":)";
  EXPECT_THAT(parse(objects), ErrText("recursion limit exceeded at line 1 column 636"));
}

TEST(JsonReader, NumbersKeepTheirKind) {
  struct Case {
    std::string text;
    Number expected;
  };
  const Case cases[] = {
      {"0", Number::u64(0)},
      {"18446744073709551615", Number::u64(18446744073709551615u)},
      {"-9223372036854775808", Number::i64(INT64_MIN)},
      {"-5", Number::i64(-5)},
      {"-0", Number::f64(-0.0)},
      {"1.5", Number::f64(1.5)},
      {"1E3", Number::f64(1000.0)},
      {"2.5e-3", Number::f64(0.0025)},
      {"1e-400", Number::f64(0.0)},
      {"18446744073709551616", Number::big("18446744073709551616")},
      {"-9223372036854775809", Number::big("-9223372036854775809")},
      {"123456789012345678901234567890", Number::big("123456789012345678901234567890")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse(c.text);
    ASSERT_THAT(v, IsOk());
    ASSERT_EQ(v->kind(), Kind::kNumber);
    EXPECT_EQ(v->as_number(), c.expected);
  }
  EXPECT_TRUE(std::signbit(parse("-0")->as_number().as_f64()));
}

TEST(JsonReader, BigIntegerLiteralsAreWrittenBackUnchanged) {
  const std::string text = R"([18446744073709551616,-99999999999999999999,1e3])";
  auto v = parse(text);
  ASSERT_THAT(v, IsOk());
  EXPECT_EQ(to_compact(*v), R"([18446744073709551616,-99999999999999999999,1000.0])");
  EXPECT_DOUBLE_EQ(v->as_array()[0].as_number().to_double(), 18446744073709551616.0);
}

TEST(JsonReader, StringsDecodeEscapesAndKeepUtf8) {
  auto v = parse(R"(["a\"\\\/\b\f\n\r\t", "\u00e9\u4e2d", "\ud83d\ude00", "中文 \u0041"])");
  ASSERT_THAT(v, IsOk());
  const auto& a = v->as_array();
  EXPECT_EQ(a[0].as_string(), "a\"\\/\b\f\n\r\t");
  EXPECT_EQ(a[1].as_string(), "é中");
  EXPECT_EQ(a[2].as_string(), "😀");
  EXPECT_EQ(a[3].as_string(), "中文 A");
}

TEST(JsonReader, ObjectsKeepOrderAndRepeatedKeys) {
  auto v = parse(R"( { "b" : 1 , "a" : [ ] , "b" : { } } )");
  ASSERT_THAT(v, IsOk());
  const auto& members = v->as_object();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0].key, "b");
  EXPECT_EQ(members[1].key, "a");
  EXPECT_EQ(members[2].key, "b");
  EXPECT_TRUE(members[2].value.is_object());
}

TEST(JsonReader, SkipChecksSyntaxWithinTheNestingLimit) {
  auto skip_all = [](std::string_view text, SkipDepth depth = SkipDepth::kCounted) -> Status {
    Reader in(text, depth);
    if (auto st = in.skip(); !st) return st;
    return in.finish();
  };
  EXPECT_THAT(skip_all(nested(100000), SkipDepth::kAny), IsOk());
  EXPECT_THAT(skip_all(nested(127)), IsOk());
  EXPECT_THAT(skip_all(nested(128)), ErrText("recursion limit exceeded at line 1 column 128"));
  EXPECT_THAT(skip_all(std::string(127, '[') + "{}" + std::string(127, ']')),
              ErrText("recursion limit exceeded at line 1 column 128"));
  EXPECT_THAT(skip_all(nested(100000)), ErrText("recursion limit exceeded at line 1 column 128"));
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += R"({"a":)";
  EXPECT_THAT(skip_all(objects), ErrText("recursion limit exceeded at line 1 column 636"));
  EXPECT_THAT(skip_all(R"({"a":[1,{"b":"\u0000x"},null,true,false,-1.5e3],"c":{}})"), IsOk());
  // Skipped numbers are only checked for syntax, as nothing reads their value.
  EXPECT_THAT(skip_all("1e400"), IsOk());
  const SyntaxCase cases[] = {
      {"[1,]", "trailing comma at line 1 column 4"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {R"({"a"})", "expected `:` at line 1 column 5"},
      {"[[[", "EOF while parsing a list at line 1 column 3"},
      {R"({"a":{)", "EOF while parsing an object at line 1 column 6"},
      {R"(["\q"])", "invalid escape at line 1 column 4"},
      {"[tru]", "expected ident at line 1 column 5"},
      {"[tru", "EOF while parsing a value at line 1 column 4"},
      {"[01]", "invalid number at line 1 column 3"},
      {"[1] 2", "trailing characters at line 1 column 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(skip_all(c.text), ErrText(c.error));
  }
}

}  // namespace
}  // namespace tw::json
