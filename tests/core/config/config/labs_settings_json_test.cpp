/*
 * Checks how the labs settings and their keyviz, pet and floater parts are read, completed with
 * defaults, compared and written. Most tables go through rewrite, which returns the compact text
 * or "error: " with the message. labs_written instead wraps the labs text in a Settings object,
 * because it is the Settings writer that leaves labs out when they equal the default. Equality
 * therefore bears on what reaches the configuration text, and the last test changes one field at a
 * time to check it.
 */
#include "core/config/config/labs_settings_json.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/held.h"
#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/config/config/settings_json.h"
#include "support/expected_matchers.h"
#include "support/json_rewrite.h"

namespace tw::config {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::tw::testing::ErrText;
using ::tw::testing::IsOk;
using ::tw::testing::IsOkAnd;
using ::tw::testing::rewrite;

// The default of each part as compact text, in the order the writer uses. A changed default or a
// new member has to be entered here as well.
#define KEYVIZ                                                                           \
  R"({"enabled":false,"mode":"shortcuts","clicks":false,"wheel":false,"collapse":true,)" \
  R"("position":"bottom_left","size":1,"light":false,"opacity":90,"hold_ms":1200,"rows":1})"
// "key_mode" is not in this text because it is absent by default, and an absent one is not
// written.
#define PET                                                                          \
  R"({"enabled":false,"show_keys":true,"show_mouse":true,"show_pad":true,)"          \
  R"("click_through":false,"character":"niangao-cat","mouse":"milk","pad":"ocean",)" \
  R"("board":"sky","layout":"auto","enter":"auto","legends":"auto","size":1,)"       \
  R"("position":"bottom_right","display":"","offset":[0,0]})"
#define FLOATER                                                                             \
  R"({"enabled":false,"size":1,"idle_opacity":60,"drawing_opacity":20,"position":"right",)" \
  R"("display":"","offset":[0,0],"button":"right","locked":false,"image":""})"
// The order of the names matters, since the list is compared element by element.
#define APPS R"(["1Password","Bitwarden","KeePass","KeePassXC","Dashlane","Enpass"])"

struct Case {
  const char* text;
  const char* written;  // compact, or "error: " and the message
};

// Whether `labs` is written by the Settings writer.
bool labs_written(std::string_view labs) {
  // The labs text is placed inside a Settings object, since LabsSettings written alone come out
  // whole, even at their defaults.
  auto s = json::read<Settings>(std::string(R"({"labs":)") + std::string(labs) + "}");
  EXPECT_THAT(s, IsOk());
  // The expectation above does not stop the function, so the result is tested again before it is
  // used. A failed read returns false.
  return s && json::to_compact(*s).find("\"labs\"") != std::string::npos;
}

// Absent and empty mean the same, and the two writers differ: LabsSettings on their own are
// written in full, while Settings leave them out.
TEST(LabsSettingsJson, EmptyObjectIsTheDefaultWrittenWhole) {
  EXPECT_THAT(json::read<LabsSettings>("{}"), IsOkAnd(LabsSettings{}));
  EXPECT_EQ(rewrite<LabsSettings>("{}"),
            R"({"keyviz":)" KEYVIZ R"(,"pet":)" PET R"(,"floater":)" FLOATER
            R"(,"excluded_apps":)" APPS R"(,"acknowledged":false})");
  EXPECT_FALSE(labs_written("{}"));
  // Parts that are given but equal to their defaults still count as default, so the values decide
  // and not what the text contained. The "pet" here is an empty array, which leaves each member at
  // its default.
  EXPECT_FALSE(labs_written(R"({"keyviz":{},"pet":[],"floater":{"button":"right"}})"));
}

TEST(LabsSettingsJson, SettingsWriteLabsOnlyWhenTheyDifferFromTheDefault) {
  // The second row holds the same six names with the first two swapped, and that is enough to be
  // written. A null "key_mode" equals an absent one, but "shortcuts" does not, although it is also
  // the default mode of keyviz.
  const struct {
    const char* labs;
    bool written;
  } cases[] = {
      {R"({"excluded_apps":[]})", true},
      {R"({"excluded_apps":["Bitwarden","1Password","KeePass","KeePassXC","Dashlane","Enpass"]})",
       true},
      {R"({"excluded_apps":)" APPS "}", false},
      {R"({"acknowledged":true})", true},
      {R"({"pet":{"key_mode":"shortcuts"}})", true},  // present differs from absent
      {R"({"pet":{"key_mode":null}})", false},
      {R"({"floater":{"offset":[0,1]}})", true},
      {R"({"keyviz":{"rows":1}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labs);
    EXPECT_EQ(labs_written(c.labs), c.written);
  }
}

// Reading does not clamp: values such as 0 rows or an opacity of 5 come back as they were. Only
// the range of the number type limits them, 255 for a u8 "size" and both ends of i32 for an
// offset.
TEST(LabsSettingsJson, NumbersAreKeptAsWritten) {
  EXPECT_EQ(
      rewrite<KeyvizSettings>(R"({"rows":0,"hold_ms":50,"opacity":5,"size":255})"),
      R"({"enabled":false,"mode":"shortcuts","clicks":false,"wheel":false,"collapse":true,)"
      R"("position":"bottom_left","size":255,"light":false,"opacity":5,"hold_ms":50,"rows":0})");
  auto pet = json::read<PetSettings>(R"({"offset":[-40,700],"key_mode":"all"})");
  ASSERT_THAT(pet, IsOk());
  // The extra parentheses are needed because the preprocessor would split the macro argument at
  // the comma inside the braces.
  EXPECT_EQ(pet->offset, (ScreenOffset{-40, 700}));
  // Once present, "key_mode" takes its fixed place between "enabled" and "show_keys".
  EXPECT_THAT(json::to_compact(*pet), HasSubstr(R"("enabled":false,"key_mode":"all","show_keys")"));
  EXPECT_THAT(json::to_compact(*pet), HasSubstr(R"("offset":[-40,700])"));
  EXPECT_EQ(rewrite<ScreenOffset>("[-2147483648,2147483647]"), "[-2147483648,2147483647]");
}

// Null is accepted here because the field is optional. The "mode" of keyviz is not, and a null
// there is an error.
TEST(LabsSettingsJson, KeyModeNullIsAbsent) {
  auto pet = json::read<PetSettings>(R"({"key_mode":null})");
  ASSERT_THAT(pet, IsOk());
  EXPECT_FALSE(pet->key_mode);
  EXPECT_THAT(json::to_compact(*pet), Not(HasSubstr("key_mode")));
}

// A name may also come as a map with one member whose value is null. It is written back as the
// plain name, so {"x1":null} becomes "x1".
TEST(LabsSettingsJson, EnumerationsReadTheirNamesExactly) {
  EXPECT_EQ(rewrite<KeyvizMode>(R"("controls")"), R"("controls")");
  EXPECT_EQ(rewrite<KeyvizMode>(R"({"all":null})"), R"("all")");
  EXPECT_EQ(rewrite<FloaterSettings>(R"({"button":{"x1":null}})"),
            R"({"enabled":false,"size":1,"idle_opacity":60,"drawing_opacity":20,)"
            R"("position":"right","display":"","offset":[0,0],"button":"x1","locked":false,)"
            R"("image":""})");
}

TEST(LabsSettingsJson, RejectsBadFields) {
  // An offset needs exactly two numbers. Elements after the second are only counted, so
  // [1,2,"x",[4]] reports length 4 and not a wrong type for "x", while [1,2,] fails on its comma.
  // 256 is one above the largest u8, and 2147483648 one above the largest i32. In the array form
  // labs have five members, so a sixth element counts as trailing characters.
  const Case cases[] = {
      {R"({"keyviz":{"mode":"Shortcuts"}})",
       "error: unknown variant `Shortcuts`, expected one of `shortcuts`, `controls`, `all`"},
      {R"({"keyviz":{"mode":null}})", "error: invalid type: null, expected string or map"},
      {R"({"pet":{"key_mode":{"all":{}}}})", "error: invalid type: map, expected unit variant"},
      {R"({"floater":{"button":"Right"}})",
       "error: unknown variant `Right`, expected one of `left`, `right`, `middle`, `x1`, `x2`"},
      {R"({"keyviz":{"size":256}})", "error: invalid value: integer `256`, expected u8"},
      {R"({"pet":{"size":-1}})", "error: invalid value: integer `-1`, expected u8"},
      {R"({"floater":{"idle_opacity":256}})", "error: invalid value: integer `256`, expected u8"},
      {R"({"keyviz":{"hold_ms":-1}})", "error: invalid value: integer `-1`, expected u32"},
      {R"({"keyviz":{"rows":1.0}})", "error: invalid type: floating point `1.0`, expected u8"},
      {R"({"pet":{"offset":[1]}})", "error: invalid length 1, expected an array of length 2"},
      {R"({"pet":{"offset":[]}})", "error: invalid length 0, expected an array of length 2"},
      {R"({"pet":{"offset":[1,2,3]}})", "error: invalid length 3, expected an array of length 2"},
      {R"({"floater":{"offset":[1,2,"x",[4]]}})",
       "error: invalid length 4, expected an array of length 2"},
      {R"({"pet":{"offset":[1,2,]}})", "error: trailing comma"},
      {R"({"pet":{"offset":null}})", "error: invalid type: null, expected an array of length 2"},
      {R"({"floater":{"offset":{"x":1,"y":2}}})",
       "error: invalid type: map, expected an array of length 2"},
      {R"({"pet":{"offset":[2147483648,0]}})",
       "error: invalid value: integer `2147483648`, expected i32"},
      {R"({"pet":{"offset":[0,1.5]}})", "error: invalid type: floating point `1.5`, expected i32"},
      {R"({"excluded_apps":null})", "error: invalid type: null, expected a sequence"},
      {R"({"excluded_apps":["a",1]})", "error: invalid type: integer `1`, expected a string"},
      {R"({"pet":{"enabled":true,"enabled":false}})", "error: duplicate field `enabled`"},
      {R"({"pet":{"display":null}})", "error: invalid type: null, expected a string"},
      {"null", "error: invalid type: null, expected struct LabsSettings"},
      {R"({"keyviz":true})", "error: invalid type: boolean `true`, expected struct KeyvizSettings"},
      {R"({"pet":"cat"})", "error: invalid type: string \"cat\", expected struct PetSettings"},
      {R"({"floater":1})", "error: invalid type: integer `1`, expected struct FloaterSettings"},
      {R"([{},{},{},[],false,1])", "error: trailing characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewrite<LabsSettings>(c.text), c.written);
  }
}

TEST(LabsSettingsJson, LongOffsetFailsAtTheArraysEnd) {
  // Column 17 is the bracket that closes the array. The space before the closing brace puts that
  // brace in column 19, so the two positions cannot be confused.
  EXPECT_THAT(json::read<PetSettings>(R"({"offset":[1,2,3] })"),
              ErrText("invalid length 3, expected an array of length 2 at line 1 column 17"));
  // Read from a held value, the error is placed by the reader that holds it.
  auto held = json::parse(R"([1,2,3])");
  ASSERT_THAT(held, IsOk());
  EXPECT_THAT(json::read_held<ScreenOffset>(*held),
              ErrText("invalid length 3, expected an array of length 2"));
}

// The value of an unknown key has to be consumed whole, with what is nested in it. Otherwise the
// "size" after it would not be read at the right level.
TEST(LabsSettingsJson, SkipsUnknownKeysWhateverTheirValue) {
  auto pet = json::read<PetSettings>(R"({"wings":{"left":[1,{"deep":null}]},"size":2})");
  ASSERT_THAT(pet, IsOk());
  EXPECT_EQ(pet->size, 2);
  EXPECT_THAT(json::read<PetSettings>(R"({"wings":{"left":[1]}})"), IsOkAnd(PetSettings{}));
}

// Both levels are partial here: the array gives two of five members, and each object in it sets
// one field. What is not given comes from the defaults, including the six excluded names.
TEST(LabsSettingsJson, ShortArrayFormsTakeTheRestFromTheDefaults) {
  auto labs = json::read<LabsSettings>(R"([{"enabled":true},{"size":2}])");
  ASSERT_THAT(labs, IsOk());
  LabsSettings expected;
  expected.keyviz.enabled = true;
  expected.pet.size = 2;
  EXPECT_EQ(*labs, expected);
  EXPECT_EQ(labs->floater, FloaterSettings{});
  EXPECT_EQ(labs->excluded_apps.size(), 6u);
}

TEST(LabsSettingsJson, EqualityComparesEveryField) {
  const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so each row can carry its own
    // change.
    void (*change)(LabsSettings&);
  } cases[] = {
      {"keyviz", [](LabsSettings& l) { l.keyviz.light = true; }},
      {"pet key_mode", [](LabsSettings& l) { l.pet.key_mode = KeyvizMode::kShortcuts; }},
      {"pet offset", [](LabsSettings& l) { l.pet.offset.y = 1; }},
      {"floater image", [](LabsSettings& l) { l.floater.image = "data:image/png;base64,"; }},
      {"floater button", [](LabsSettings& l) { l.floater.button = MouseButton::kX2; }},
      {"excluded order",
       [](LabsSettings& l) { std::swap(l.excluded_apps[0], l.excluded_apps[1]); }},
      {"excluded case", [](LabsSettings& l) { l.excluded_apps[0] = "1password"; }},
      {"acknowledged", [](LabsSettings& l) { l.acknowledged = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new default object for each row, so a change from an earlier row cannot hide a field that
    // the comparison misses.
    LabsSettings changed;
    c.change(changed);
    EXPECT_NE(changed, LabsSettings{});
    // Comparing the object with itself catches an equality that is false for changed values
    // altogether, which the line above would let pass.
    EXPECT_EQ(changed, changed);
  }
}

}  // namespace
}  // namespace tw::config
