/*
 * Checks the text shown for a step: `step_listing_line` gives it as one call, and
 * `step_parameter_texts` gives its parameters as separate name=value strings.
 */
#include "core/config/strokesplus/step_text.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/value.h"

namespace tw::strokesplus {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

json::Value parsed(std::string_view text) {
  return json::parse(text).value();
}

// A step whose second field is false is listed behind comment slashes. A missing parameter list
// and an empty one look the same, as `Name()`.
TEST(StepText, ListsAStepAsAMethodCall) {
  RawStep send{0, false, std::nullopt, "Send",
               std::vector<RawParam>{{.name = "keys", .value = "a"},
                                     {.name = "count", .value = json::Number::u64(2)}}};
  EXPECT_EQ(step_listing_line(send), R"(// Send(keys="a", count=2))");
  EXPECT_EQ(step_listing_line(RawStep{0, true, std::nullopt, "Name", std::nullopt}), "Name()");
  EXPECT_EQ(step_listing_line(RawStep{0, true, std::nullopt, "Name", std::vector<RawParam>{}}),
            "Name()");
}

// Values keep what was parsed: 1.0 does not shrink to 1, an integer below the 64-bit range keeps
// all its digits, and object members stay in written order, b before a. The escaped ä comes out as
// plain UTF-8, and an empty name leaves just `=[]`.
TEST(StepText, WritesValuesAsCompactJson) {
  RawStep step{0, true, std::nullopt, "M",
               std::vector<RawParam>{
                   {.name = "n", .value = json::Value()},
                   {.name = "f", .value = parsed("1.0")},
                   {.name = "big", .value = parsed("-9223372036854775809")},
                   {.name = "o", .value = parsed(R"({"b": [true, 2.5e20], "a": "x\"\\\n\u00e4"})")},
                   {.name = "", .value = parsed("[]")},
               }};
  EXPECT_THAT(step_parameter_texts(step),
              ElementsAre("n=null", "f=1.0", "big=-9223372036854775809",
                          "o={\"b\":[true,2.5e20],\"a\":\"x\\\"\\\\\\n\xC3\xA4\"}", "=[]"));
  EXPECT_THAT(step_parameter_texts(RawStep{}), IsEmpty());
}

}  // namespace
}  // namespace tw::strokesplus
