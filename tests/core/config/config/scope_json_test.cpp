#include "core/config/config/scope_json.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "support/expected_matchers.h"
#include "support/json_rewrite.h"

namespace tw::config {
namespace {

using ::testing::StartsWith;
using ::tw::testing::ErrText;
using ::tw::testing::IsOk;
using ::tw::testing::rewrite;

struct Case {
  const char* text;
  const char* written;  // compact, or "error: " and the message
};

void check(const Case& c) {
  SCOPED_TRACE(c.text);
  EXPECT_EQ(rewrite<Scope>(c.text), c.written);
}

TEST(ScopeJson, MinimalGlobalScopeKeepsItsDefaultsAndWritesFourKeys) {
  auto s = json::read<Scope>(R"({"id":"g","name":"G","kind":"global","bindings":[]})");
  ASSERT_THAT(s, IsOk());
  EXPECT_TRUE(s->inherit_global);
  EXPECT_EQ(s->fullscreen_policy, FullscreenPolicy::kInherit);
  EXPECT_FALSE(s->disabled);
  EXPECT_TRUE(s->members.empty());
  EXPECT_FALSE(s->app || s->special || s->name_key || s->icon || s->order);
  EXPECT_EQ(json::to_compact(*s), R"({"id":"g","name":"G","kind":"global","bindings":[]})");
}

TEST(ScopeJson, WritesMembersByTheirSkipRules) {
  const Case cases[] = {
      {R"({"id":"a","name":"A","kind":"app","inherit_global":false,"bindings":[]})",
       R"({"id":"a","name":"A","kind":"app","inherit_global":false,"bindings":[]})"},
      {R"({"id":"a","name":"A","kind":"app","inherit_global":true,"disabled":false,)"
       R"("fullscreen_policy":"inherit","members":[],"bindings":[]})",
       R"({"id":"a","name":"A","kind":"app","bindings":[]})"},
      {R"({"id":"a","name":"A","kind":"app","disabled":true,"fullscreen_policy":"pause",)"
       R"("bindings":[]})",
       R"({"id":"a","name":"A","kind":"app","fullscreen_policy":"pause","disabled":true,)"
       R"("bindings":[]})"},
      // Every member, given out of order, comes back in declaration order.
      {R"({"bindings":[],"order":7,"icon":"i","members":[{"exe":"m.exe"}],"special":"taskbar",)"
       R"("app":{"exe":"a.exe","order":2},"kind":"group","name_key":"k","name":"N","id":"x",)"
       R"("fullscreen_policy":"allow","inherit_global":false,"disabled":true})",
       R"({"id":"x","name":"N","name_key":"k","kind":"group",)"
       R"("app":{"exe":"a.exe","win_class":null,"win_title":null,"regex":false,"order":2},)"
       R"("special":"taskbar",)"
       R"("members":[{"exe":"m.exe","win_class":null,"win_title":null,"regex":false}],)"
       R"("icon":"i","inherit_global":false,"fullscreen_policy":"allow","disabled":true,)"
       R"("order":7,"bindings":[]})"},
      // Optional members read null as absent; unknown keys are dropped.
      {R"({"id":"s","name":"S","kind":"special","special":null,"name_key":null,"app":null,)"
       R"("icon":null,"order":null,"bindings":[],"colour":{"deep":[1,2]}})",
       R"({"id":"s","name":"S","kind":"special","bindings":[]})"},
      {R"({"id":"s","name":"S","kind":"special","special":{"desktop":null},"bindings":[]})",
       R"({"id":"s","name":"S","kind":"special","special":"desktop","bindings":[]})"},
      {R"({"id":"o","name":"O","kind":"app","order":4294967295,"bindings":[]})",
       R"({"id":"o","name":"O","kind":"app","order":4294967295,"bindings":[]})"},
      {R"({"id":"o","name":"O","kind":"app","order":0,"bindings":[]})",
       R"({"id":"o","name":"O","kind":"app","order":0,"bindings":[]})"},
  };
  for (const Case& c : cases) check(c);
}

TEST(ScopeJson, RejectsBadMembers) {
  const Case cases[] = {
      {R"({"id":"g","name":"G","kind":"global"})", "error: missing field `bindings`"},
      {R"({"name":"G","kind":"global","bindings":[]})", "error: missing field `id`"},
      {R"({"id":"g","kind":"global","bindings":[]})", "error: missing field `name`"},
      {R"({"id":"g","name":"G","bindings":[]})", "error: missing field `kind`"},
      {R"({"id":"g","name":"G","kind":"global","bindings":null})",
       "error: invalid type: null, expected a sequence"},
      {R"({"id":"g","name":"G","kind":"App","bindings":[]})",
       "error: unknown variant `App`, expected one of `global`, `app`, `special`, `group`"},
      {R"({"id":"g","name":"G","kind":{"app":{}},"bindings":[]})",
       "error: invalid type: map, expected unit variant"},
      {R"({"id":"g","name":"G","kind":"special","special":"Desktop","bindings":[]})",
       "error: unknown variant `Desktop`, expected `desktop` or `taskbar`"},
      {R"({"id":"g","name":"G","kind":"app","fullscreen_policy":"never","bindings":[]})",
       "error: unknown variant `never`, expected one of `inherit`, `allow`, `pause`"},
      {R"({"id":"g","name":"G","kind":"app","fullscreen_policy":null,"bindings":[]})",
       "error: invalid type: null, expected string or map"},
      {R"({"id":"g","name":"G","kind":"app","inherit_global":null,"bindings":[]})",
       "error: invalid type: null, expected a boolean"},
      {R"({"id":"g","name":"G","kind":"app","disabled":1,"bindings":[]})",
       "error: invalid type: integer `1`, expected a boolean"},
      {R"({"id":"g","name":"G","kind":"group","members":null,"bindings":[]})",
       "error: invalid type: null, expected a sequence"},
      {R"({"id":"o","name":"O","kind":"app","order":-1,"bindings":[]})",
       "error: invalid value: integer `-1`, expected u32"},
      {R"({"id":"o","name":"O","kind":"app","order":1.5,"bindings":[]})",
       "error: invalid type: floating point `1.5`, expected u32"},
      {R"({"id":"o","name":"O","kind":"app","order":4294967296,"bindings":[]})",
       "error: invalid value: integer `4294967296`, expected u32"},
      {R"({"id":"g","id":"h","name":"G","kind":"global","bindings":[]})",
       "error: duplicate field `id`"},
      {R"({"id":3,"name":"G","kind":"global","bindings":[]})",
       "error: invalid type: integer `3`, expected a string"},
      {"5", "error: invalid type: integer `5`, expected struct Scope"},
      {"null", "error: invalid type: null, expected struct Scope"},
  };
  for (const Case& c : cases) check(c);
}

TEST(ScopeJson, ReadsTheArrayFormOfAllThirteenMembers) {
  const Case cases[] = {
      {R"(["g","G",null,"global",null,null,[],null,true,"inherit",false,null,[]])",
       R"({"id":"g","name":"G","kind":"global","bindings":[]})"},
      {R"(["a","A","k","app",["a.exe"],"desktop",[],"ico",false,"pause",true,3,[]])",
       R"({"id":"a","name":"A","name_key":"k","kind":"app",)"
       R"("app":{"exe":"a.exe","win_class":null,"win_title":null,"regex":false},)"
       R"("special":"desktop","icon":"ico","inherit_global":false,"fullscreen_policy":"pause",)"
       R"("disabled":true,"order":3,"bindings":[]})"},
      {R"(["g","G",null])", "error: invalid length 3, expected struct Scope with 13 elements"},
      {R"(["g","G",null,"global",null])",
       "error: invalid length 5, expected struct Scope with 13 elements"},
      {R"(["g","G",null,"global",null,null,[],null,true,"inherit",false,null])",
       "error: invalid length 12, expected struct Scope with 13 elements"},
      {R"(["g","G",null,"global",null,null,[],null,true,"inherit",false,null,[],1])",
       "error: trailing characters"},
  };
  for (const Case& c : cases) check(c);
}

TEST(ScopeJson, ErrorsArePositioned) {
  EXPECT_THAT(
      json::read<Scope>("{\"id\":\"g\",\n\"name\":\"G\",\n\"kind\":\"App\",\"bindings\":[]}"),
      ErrText(StartsWith("unknown variant `App`, expected one of `global`, `app`, "
                         "`special`, `group` at line 3 column ")));
}

TEST(AppMatchJson, WritesWindowTextsAsNullAndRegexAlways) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {R"({"exe":"Code.exe"})",
       R"({"exe":"Code.exe","win_class":null,"win_title":null,"regex":false})"},
      {R"({"exe":"C:\\x\\a.exe","win_class":"C","win_title":"T","regex":true,"order":0})",
       R"({"exe":"C:\\x\\a.exe","win_class":"C","win_title":"T","regex":true,"order":0})"},
      {R"({"exe":"a","win_class":null,"order":null})",
       R"({"exe":"a","win_class":null,"win_title":null,"regex":false})"},
      {R"(["a",null,"T"])", R"({"exe":"a","win_class":null,"win_title":"T","regex":false})"},
      {R"([])", "error: invalid length 0, expected struct AppMatch with 5 elements"},
      {R"(["a",null,null,false,1,2])", "error: trailing characters"},
      {R"({"win_class":"C"})", "error: missing field `exe`"},
      {R"({"exe":"a","regex":null})", "error: invalid type: null, expected a boolean"},
      {R"("a.exe")", "error: invalid type: string \"a.exe\", expected struct AppMatch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewrite<AppMatch>(c.text), c.written);
  }
}

}  // namespace
}  // namespace tw::config
