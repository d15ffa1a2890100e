/*
 * Checks the JSON form of bindings and gestures: defaults, member order, which members are
 * skipped, and the message for each kind of bad input. Apart from the first test, the rows go
 * through rewrite, which reads a text as the given type and returns either the compact text or
 * "error: " with the message. Both types can be read from an object or from an array whose
 * positions stand for the members.
 */
#include "core/config/config/binding_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "support/expected_matchers.h"
#include "support/json_rewrite.h"

namespace tw::config {
namespace {

using ::tw::testing::IsOk;
using ::tw::testing::rewrite;

// A pattern and an action, as read and as written.
#define PRESS_PATTERN R"([{"type":"press","key":"mouse:right"}])"
// Macros, not constants, because the tables glue these texts to their neighbours as adjacent
// literals, which works only with literal tokens. Keep a space between a closing quote and the
// macro name, or the name is read as a literal suffix.
#define SHELL_ACTION R"({"type":"shell","script":"dir"})"

struct Case {
  const char* text;
  const char* written;  // compact, or "error: " and the message
};

// Only the name, the pattern and the action are needed in the object form.
TEST(BindingJson, MinimalBindingReadsWithEverythingElseAtDefaults) {
  auto b = json::read<Binding>(R"({"name":"N","pattern":)" PRESS_PATTERN
                               R"(,"action":)" SHELL_ACTION "}");
  ASSERT_THAT(b, IsOk());
  EXPECT_EQ(b->id, "");
  // These are checks for presence. An "added_at" of 0 would count as present, and the next test
  // shows it being written.
  EXPECT_FALSE(b->name_key || b->gesture || b->added_at);
  EXPECT_FALSE(b->execute_on_match || b->hide_label || b->secured || b->disabled || b->draft);
  // The three flags after the action are written even when false, while an empty id, absent
  // optionals and a false "disabled" or "draft" are left out.
  EXPECT_EQ(json::to_compact(*b),
            R"({"name":"N","pattern":)" PRESS_PATTERN R"(,"action":)" SHELL_ACTION
            R"(,"execute_on_match":false,"hide_label":false,"secured":false})");
}

TEST(BindingJson, WritesMembersByTheirSkipRules) {
  // The second row gives its members out of order and gets them back in the fixed one. In the
  // third, null optionals read as absent and the unknown "future" is dropped. 18446744073709551615
  // is the largest u64 and must come back with all its digits. In the array row the seventh
  // element sets "execute_on_match", and the members after it take their defaults.
  const Case cases[] = {
      // A draft is written with `disabled` as stored: forcing it is the store's.
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"draft":true,"disabled":false})",
       R"({"name":"N","pattern":[],"action":)" SHELL_ACTION
       R"(,"execute_on_match":false,"hide_label":false,"secured":false,"draft":true})"},
      {R"({"added_at":0,"secured":true,"hide_label":true,"execute_on_match":true,"disabled":true,)"
       R"("gesture":"g1","name_key":"k","id":"b1","name":"N","pattern":)" PRESS_PATTERN
       R"(,"action":)" SHELL_ACTION "}",
       R"({"id":"b1","name":"N","name_key":"k","gesture":"g1","pattern":)" PRESS_PATTERN
       R"(,"action":)" SHELL_ACTION
       R"(,"execute_on_match":true,"hide_label":true,"secured":true,"disabled":true,)"
       R"("added_at":0})"},
      {R"({"id":"","name":"N","name_key":null,"gesture":null,"added_at":null,"pattern":[],)"
       R"("action":)" SHELL_ACTION R"(,"future":[{"x":1}]})",
       R"({"name":"N","pattern":[],"action":)" SHELL_ACTION
       R"(,"execute_on_match":false,"hide_label":false,"secured":false})"},
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"added_at":18446744073709551615})",
       R"({"name":"N","pattern":[],"action":)" SHELL_ACTION
       R"(,"execute_on_match":false,"hide_label":false,"secured":false,)"
       R"("added_at":18446744073709551615})"},
      // The array form: the first six members are needed.
      {R"(["b","N",null,null,)" PRESS_PATTERN "," SHELL_ACTION R"(,true])",
       R"({"id":"b","name":"N","pattern":)" PRESS_PATTERN R"(,"action":)" SHELL_ACTION
       R"(,"execute_on_match":true,"hide_label":false,"secured":false})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewrite<Binding>(c.text), c.written);
  }
}

// Each row breaks one rule, and the message is compared in full.
TEST(BindingJson, RejectsBadMembers) {
  // A repeated member is an error here even when both values are equal, unlike inside an action,
  // where the last one counts. Null is accepted for optional members only, so a null "secured"
  // fails. A short array reports how many elements it had: with five, the action is still missing.
  // For "added_at", -1 is an integer out of range, but 1.5 is the wrong type.
  const Case cases[] = {
      {R"({"pattern":[],"action":)" SHELL_ACTION "}", "error: missing field `name`"},
      {R"({"name":"N","action":)" SHELL_ACTION "}", "error: missing field `pattern`"},
      {R"({"name":"N","pattern":[]})", "error: missing field `action`"},
      {R"({"name":"N","pattern":null,"action":)" SHELL_ACTION "}",
       "error: invalid type: null, expected a sequence"},
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"action":)" SHELL_ACTION "}",
       "error: duplicate field `action`"},
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"secured":null})",
       "error: invalid type: null, expected a boolean"},
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"draft":"yes"})",
       "error: invalid type: string \"yes\", expected a boolean"},
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"added_at":-1})",
       "error: invalid value: integer `-1`, expected u64"},
      {R"({"name":"N","pattern":[],"action":)" SHELL_ACTION R"(,"added_at":1.5})",
       "error: invalid type: floating point `1.5`, expected u64"},
      {R"(["b","N",null])", "error: invalid length 3, expected struct Binding with 12 elements"},
      {R"(["b","N",null,null])",
       "error: invalid length 4, expected struct Binding with 12 elements"},
      {R"(["b","N",null,null,[]])",
       "error: invalid length 5, expected struct Binding with 12 elements"},
      {"5", "error: invalid type: integer `5`, expected struct Binding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewrite<Binding>(c.text), c.written);
  }
}

// A gesture's name may be absent or empty, and in both cases it is left out of the written text.
TEST(GestureJson, ReadsAndWritesByItsRules) {
  // The array form is stricter than the object form: an object may omit "name", but ["g4",""]
  // fails with length 2, since the pattern stands third and each position up to it must be filled.
  // An element after the third is reported as trailing characters, not as a wrong length.
  const Case cases[] = {
      {R"({"id":"g1","pattern":)" PRESS_PATTERN "}", R"({"id":"g1","pattern":)" PRESS_PATTERN "}"},
      {R"({"pattern":[],"name":"","id":"g2"})", R"({"id":"g2","pattern":[]})"},
      {R"({"id":"g3","name":"Back","pattern":[],"extra":1})",
       R"({"id":"g3","name":"Back","pattern":[]})"},
      {R"(["g4","",[]])", R"({"id":"g4","pattern":[]})"},
      {R"(["g4",""])", "error: invalid length 2, expected struct Gesture with 3 elements"},
      {R"(["g1"])", "error: invalid length 1, expected struct Gesture with 3 elements"},
      {R"([])", "error: invalid length 0, expected struct Gesture with 3 elements"},
      {R"(["g4","",[],1])", "error: trailing characters"},
      {R"({"name":"x","pattern":[]})", "error: missing field `id`"},
      {R"({"id":"g"})", "error: missing field `pattern`"},
      {R"({"id":"g","id":"h","pattern":[]})", "error: duplicate field `id`"},
      {R"("g1")", "error: invalid type: string \"g1\", expected struct Gesture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewrite<Gesture>(c.text), c.written);
  }
}

}  // namespace
}  // namespace tw::config
