/*
 * Checks what JSON values do with repeated keys, lookups and number kinds. Parsing keeps repeats,
 * so canonical() and find() each have to settle which member counts, and both take the last.
 * Values come from parse() or are built by hand, and are compared as compact text or by value
 * equality.
 */
#include "core/base/json/value.h"

#include <string>

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "support/expected_matchers.h"

namespace tw::json {
namespace {

using ::tw::testing::IsOk;

TEST(JsonValue, CanonicalKeepsTheLastOfRepeatedKeysInByteOrder) {
  auto v = parse(R"({"type":"x","b":[3,1,{"z":1,"a":2,"z":3}],"Z":0,"a":1,"a":2,"é":0})");
  ASSERT_THAT(v, IsOk());
  EXPECT_EQ(to_compact(v->canonical()),
            R"({"Z":0,"a":2,"b":[3,1,{"a":2,"z":3}],"type":"x","é":0})");
  // The original keeps its order and repeats.
  EXPECT_EQ(v->as_object().size(), 6u);
}

TEST(JsonValue, CanonicalOrdersLargeObjectsToo) {
  Value::Object members;
  // Keys run from "k139" down to "k100", the reverse of the wanted order. Adding 100 gives them
  // equal length, so byte order and numeric order agree.
  for (int i = 39; i >= 0; --i) {
    members.push_back(Member{"k" + std::to_string(100 + i), Number::u64(i)});
  }
  // Repeats a key from the loop: 41 members go in and 40 come out.
  members.push_back(Member{"k105", "last"});
  const Value c = Value(members).canonical();
  ASSERT_EQ(c.as_object().size(), 40u);
  for (std::size_t i = 1; i < 40; ++i) {
    EXPECT_LT(c.as_object()[i - 1].key, c.as_object()[i].key);
  }
  EXPECT_EQ(*c.find("k105"), Value("last"));
}

TEST(JsonValue, FindGivesTheLastMember) {
  auto v = parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_THAT(v, IsOk());
  ASSERT_NE(v->find("a"), nullptr);
  EXPECT_EQ(v->find("a")->as_number(), Number::u64(3));
  EXPECT_EQ(v->find("c"), nullptr);
  EXPECT_EQ(Value(Value::Array{}).find("a"), nullptr);
}

TEST(JsonValue, NumbersOfDifferentKindsDiffer) {
  EXPECT_NE(Value(Number::u64(1)), Value(Number::f64(1.0)));
  EXPECT_NE(Value(Number::u64(1)), Value(Number::i64(1)));
  EXPECT_EQ(*parse("[1,-1,1.0]"),
            Value(Value::Array{Number::u64(1), Number::i64(-1), Number::f64(1.0)}));
}

}  // namespace
}  // namespace tw::json
