#include "labs/builtin/layouts.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builtin/document_cases.h"
#include "labs/builtin/detail/documents.h"

namespace tw::labs {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const Layouts& built_in() {
  auto layouts = built_in_layouts();
  EXPECT_TRUE(layouts.has_value()) << (layouts ? "" : layouts.error().message());
  return **layouts;
}

const Cap* find_cap(const Layout& layout, std::string_view code) {
  for (const Cap& cap : layout.keys) {
    if (cap.code == code) return &cap;
  }
  return nullptr;
}

TEST(BuiltInLayouts, TwelveBoardsAndThreeLegendSets) {
  const Layouts& l = built_in();
  ASSERT_EQ(l.layouts.size(), 12u);
  ASSERT_EQ(l.keycaps.size(), 3u);
  const Layout& tkl = l.layouts.at("tkl-ansi");
  ASSERT_EQ(tkl.keys.size(), 87u);
  EXPECT_EQ(tkl.keys.front(), (Cap{"Escape", 0, 0, 1, 1, "rect"}));
  EXPECT_EQ(tkl.keys.back(), (Cap{"ArrowRight", 17.65f, 5.27f, 1, 1, "rect"}));
  EXPECT_EQ(tkl.units, (std::array<float, 2>{18.65f, 6.27f}));
  EXPECT_EQ(tkl.bounds, (std::array<float, 4>{268, 318, 610, 107}));

  const Layout& iso60 = l.layouts.at("60-iso");
  ASSERT_NE(find_cap(iso60, "Enter"), nullptr);
  EXPECT_EQ(*find_cap(iso60, "Enter"), (Cap{"Enter", 13.5f, 1, 1.5f, 2, "iso"}));
  ASSERT_NE(find_cap(iso60, "IntlBackslash"), nullptr);
  EXPECT_EQ(find_cap(iso60, "IntlBackslash")->x, 1.25f);
  EXPECT_EQ(find_cap(iso60, "IntlBackslash")->y, 3);
  EXPECT_EQ(find_cap(l.layouts.at("60-ansi"), "IntlBackslash"), nullptr);

  EXPECT_EQ(l.keycaps.at("de").at("KeyY"), "Z");
  EXPECT_EQ(l.keycaps.at("de").at("KeyZ"), "Y");
  EXPECT_EQ(l.keycaps.at("fr").at("Digit3"), "\"");
  EXPECT_EQ(l.keycaps.at("us").at("Backslash"), "\\");
  for (const auto& [name, set] : l.keycaps) {
    EXPECT_EQ(set.size(), 106u) << name;
    EXPECT_EQ(set.at("Space"), "") << name;
  }
}

// Each board has the caps its keyCount says, spans its units exactly and
// names a key once; the document is one line.
TEST(BuiltInLayouts, EveryBoardIsConsistent) {
  const std::string_view doc = detail::layouts_document();
  const std::pair<std::string_view, std::size_t> counts[] = {
      {"60-ansi", 61}, {"60-iso", 62}, {"65-ansi", 68},   {"65-iso", 69},
      {"75-ansi", 84}, {"75-iso", 85}, {"tkl-ansi", 87},  {"tkl-iso", 88},
      {"98-ansi", 98}, {"98-iso", 99}, {"100-ansi", 104}, {"100-iso", 105}};
  for (const auto& [name, count] : counts) {
    const Layout& layout = built_in().layouts.at(std::string(name));
    EXPECT_EQ(layout.keys.size(), count) << name;
    EXPECT_THAT(doc, HasSubstr("\"" + std::string(name) +
                               "\":{\"keyCount\":" + std::to_string(count) + ","));
    float right = 0;
    float bottom = 0;
    std::set<std::string> codes;
    for (const Cap& cap : layout.keys) {
      right = std::max(right, cap.x + cap.width);
      bottom = std::max(bottom, cap.y + cap.height);
      EXPECT_TRUE(codes.insert(cap.code).second) << name << " " << cap.code;
      EXPECT_EQ(cap.shape, cap.code == "Enter" && name.ends_with("iso") ? "iso" : "rect");
      EXPECT_TRUE(built_in().keycaps.at("us").contains(cap.code)) << cap.code;
    }
    EXPECT_FLOAT_EQ(right, layout.units[0]) << name;
    EXPECT_FLOAT_EQ(bottom, layout.units[1]) << name;
  }
  EXPECT_EQ(doc.find('\n'), doc.size() - 1);
}

TEST(BuiltInLayouts, ParsedOnceForAllThreads) {
  std::vector<const Layouts*> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = *built_in_layouts(); });
  }
  for (std::thread& t : threads) t.join();
  for (const Layouts* p : seen) EXPECT_EQ(p, &built_in());
}

TEST(BuiltInLayouts, ASwappedDocumentAnswersUntilItsHookEnds) {
  const Layouts* own = &built_in();
  {
    const ScopedLayoutsDocumentForTesting swap(
        R"({"layouts":{"a":{"bounds":[1,2,3,4],"units":[1,1],"keys":[]}},"keycaps":{}})");
    auto got = built_in_layouts();
    ASSERT_TRUE(got.has_value()) << got.error().message();
    EXPECT_NE(*got, own);
    EXPECT_THAT((*got)->layouts, ::testing::ElementsAre(::testing::Key("a")));
  }
  {
    const ScopedLayoutsDocumentForTesting broken(R"({"layouts":{}})");
    auto got = built_in_layouts();
    ASSERT_FALSE(got.has_value());
    EXPECT_THAT(got.error().text(), StartsWith("built-in layouts: "));
  }
  EXPECT_EQ(built_in_layouts().value_or(nullptr), own);
}

TEST(ParseLayouts, ArrayFormsSkippedMembersAndRepeatedNamesReadAlike) {
  const std::string plain =
      R"({"layouts":{"a":{"bounds":[1,2,3,4],"units":[1,1],"keys":[["KeyA",0,0,1,1,"rect"]]}},)"
      R"("keycaps":{"us":{"KeyA":"A"}}})";
  const std::string extra =
      R"({"version":{"deep":[1]},"layouts":{"a":{"keyCount":9,"bounds":[1,2,3,4],"more":null,)"
      R"("units":[1,1],"keys":[["KeyA",0,0,1,1,"rect"]]}},"keycaps":{"us":{"KeyA":"A"}},"z":1})";
  const std::string arrays =
      R"([{"a":[[1,2,3,4],[1,1],[["KeyA",0,0,1,1,"rect"]]]},{"us":{"KeyA":"A"}}])";
  const std::string repeated_names =
      R"({"layouts":{"a":{"bounds":[9,9,9,9],"units":[9,9],"keys":[]},)"
      R"("a":{"bounds":[1,2,3,4],"units":[1,1],"keys":[["KeyA",0,0,1,1,"rect"]]}},)"
      R"("keycaps":{"us":{"KeyA":"B","KeyA":"A"}}})";
  auto want = parse_layouts(plain);
  ASSERT_TRUE(want.has_value()) << want.error().message();
  EXPECT_EQ(want->layouts.at("a").bounds, (std::array<float, 4>{1, 2, 3, 4}));
  for (const std::string& doc : {extra, arrays, repeated_names, plain + " \n\t\r"}) {
    auto got = parse_layouts(doc);
    ASSERT_TRUE(got.has_value()) << doc << ": " << got.error().message();
    EXPECT_EQ(*got, *want) << doc;
  }
}

TEST(ParseLayouts, MutatedDocumentsNameTheItem) {
  const std::string_view doc = detail::layouts_document();
  const auto replaced = [doc](std::string_view from, std::string_view to) {
    return testing::replaced(doc, from, to);
  };
  const testing::BadDocument cases[] = {
      {replaced(R"(["Escape",0,0,1,1,"rect"])", R"(["Escape",0,0,1,1])"),
       "invalid length 5, expected tuple struct Cap with 6 elements"},
      {replaced(R"(["Escape",0,0,1,1,"rect"])", R"(["Escape",0,0,1,1,"rect",0])"),
       "trailing characters"},
      {std::string(doc) + "x", "trailing characters"},
      {replaced(R"("units":[15,5],)", R"("units":[15,5],"units":[15,5],)"),
       "duplicate field `units`"},
      {replaced(R"("layouts":{)", R"("layouts":{},"layouts":{)"), "duplicate field `layouts`"},
      {replaced(R"(,"keys":[["Escape")", R"(,"k":[["Escape")"), "missing field `keys`"},
      {replaced(R"("bounds":[333,318,545,107])", R"("bounds":[333,318,545])"),
       "invalid length 3, expected an array of length 4"},
      {replaced(R"("units":[15,5])", R"("units":["15",5])"),
       "invalid type: string \"15\", expected f32"},
      {replaced(R"(["Escape",0,0,1,1,"rect"])", R"({"code":"Escape"})"),
       "invalid type: map, expected tuple struct Cap"},
      {R"([{}])", "invalid length 1, expected struct Layouts with 2 elements"},
      {R"({"layouts":{"a":[[1,2,3,4],[1,1]]},"keycaps":{}})",
       "invalid length 2, expected struct Layout with 3 elements"},
      {R"({"layouts":[],"keycaps":{}})", "invalid type: sequence, expected a map"},
      {R"({"layouts":{"a":{"bounds":[1,2,3,4],"units":[1,1],"keys":{}}},"keycaps":{}})",
       "invalid type: map, expected a sequence"},
      {R"("x")", "invalid type: string \"x\", expected struct Layouts"},
  };
  testing::expect_failures(&parse_layouts, "built-in layouts: ", cases);
}

}  // namespace
}  // namespace tw::labs
