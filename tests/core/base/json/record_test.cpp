#include "core/base/json/record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/json/held.h"
#include "core/base/json/reader.h"
#include "support/expected_matchers.h"

namespace tw::json {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;
using ::tw::testing::IsOkAnd;

// ---------------------------------------------------------------------------
// Test types

enum class Kind4 : std::uint8_t { kGlobal, kApp, kSpecial, kGroup };
enum class Dock : std::uint8_t { kDesktop, kTaskbar };
enum class Only : std::uint8_t { kOnly };

constexpr auto kKinds = enum_table<Kind4>({
    {"global", Kind4::kGlobal},
    {"app", Kind4::kApp},
    {"special", Kind4::kSpecial},
    {"group", Kind4::kGroup},
    {"application", Kind4::kApp, kReadOnly},
});
constexpr auto kDocks = enum_table<Dock>({{"desktop", Dock::kDesktop}, {"taskbar", Dock::kTaskbar}},
                                         UnitForm::kNullOrEmpty);
constexpr auto kOnlys = enum_table<Only>({{"only", Only::kOnly}});
static_assert(kKinds.name(Kind4::kApp) == "app");
static_assert(kKinds.find("application") == Kind4::kApp);

Status read_json(Source& in, Kind4& out) {
  return kKinds.read(in, out);
}
void write_json(Writer& out, Kind4 v) {
  kKinds.write(out, v);
}
Status read_json(Source& in, Dock& out) {
  return kDocks.read(in, out);
}
Status read_json(Source& in, Only& out) {
  return kOnlys.read(in, out);
}

// The record of the checks: a text, a defaulted u32 and a required list.
struct T {
  std::string text;
  std::uint32_t count = 7;
  std::vector<std::string> list;
  friend bool operator==(const T&, const T&) = default;
};
constexpr auto kT =
    record<T>("T", field<&T::text>("text").required(), field<&T::count>("count").skip_if_default(),
              field<&T::list>("list").required());
Status read_json(Source& in, T& out) {
  return kT.read(in, out);
}
void write_json(Writer& out, const T& v) {
  kT.write(out, v);
}

struct Rich {
  Kind4 kind = Kind4::kApp;
  std::optional<std::string> name;
  bool disabled = false;
  std::vector<std::int32_t> points;
  std::optional<Dock> dock;
  std::vector<T> items;
  double scale = 1.0;
  std::uint8_t edge = 0;
  friend bool operator==(const Rich&, const Rich&) = default;
};
constexpr auto kRich =
    record<Rich>("Rich", field<&Rich::kind>("kind"), field<&Rich::name>("name"),
                 field<&Rich::disabled>("disabled").skip_if_false(),
                 field<&Rich::points>("points").alias("dirs").skip_if_empty(),
                 field<&Rich::dock>("dock").skip_if_none().write_with(
                     +[](Writer& w, const Rich& r) { w.string(kDocks.name(*r.dock)); }),
                 field<&Rich::items>("items").skip_if_empty(), field<&Rich::scale>("scale"),
                 field<&Rich::edge>("edge").skip_if_default());
Status read_json(Source& in, Rich& out) {
  return kRich.read(in, out);
}
void write_json(Writer& out, const Rich& v) {
  kRich.write(out, v);
}

struct Deep {
  Value v;
};
constexpr auto kDeep = record<Deep>("Deep", field<&Deep::v>("v"));
Status read_json(Source& in, Deep& out) {
  return kDeep.read(in, out);
}

struct Strict {
  int a = 0;
};
constexpr auto kStrict = record<Strict>("Strict", field<&Strict::a>("a")).deny_unknown();
Status read_json(Source& in, Strict& out) {
  return kStrict.read(in, out);
}

// Unknown keys collected; an array form that must not run long.
struct Open {
  int a = 0;
  std::vector<std::string> unknown;
};
constexpr auto kOpen = record<Open>("Open", field<&Open::a>("a"))
                           .on_unknown(+[](Source& in, std::string_view key, Open& out) -> Status {
                             out.unknown.emplace_back(key);
                             return in.skip();
                           })
                           .long_array_expects_fewer();
Status read_json(Source& in, Open& out) {
  return kOpen.read(in, out);
}

// A variant of a tagged union, and a type read whole first like a step.
struct Edge {
  std::uint8_t edge = 0;
};
constexpr auto kEdge = variant_record<Edge>("Step::Edge", field<&Edge::edge>("edge").required());
struct LongPress {};
constexpr auto kLongPress = variant_record<LongPress>("Step::LongPress");

// Read whole, then from the held value: an edge in array form after its tag.
struct HeldEdge {
  Edge edge;
};
Status read_json(Source& in, HeldEdge& out) {
  auto v = in.read_value();
  if (!v) return std::unexpected(v.error());
  struct Tail {
    Edge* edge;
  };
  HeldReader held(*v);
  auto run = [&]() -> Status {
    if (auto st = held.begin_array("a sequence"); !st) return st;
    auto more = held.next_element();
    if (!more) return std::unexpected(more.error());
    std::string tag;
    if (auto st = read_json(held, tag); !st) return st;
    if (tag == "long_press") {
      LongPress lp;
      return kLongPress.read_elements(held, lp);
    }
    return kEdge.read_elements(held, out.edge);
  };
  if (auto st = run(); !st) return std::unexpected(in.locate(st.error()));
  return {};
}

// A pair read whole first.
struct HeldPair {
  std::pair<int, int> pair;
};
Status read_json(Source& in, HeldPair& out) {
  auto v = in.read_value();
  if (!v) return std::unexpected(v.error());
  return read_held_into(in, *v, out.pair);
}

// ---------------------------------------------------------------------------

struct ErrorCase {
  std::string text;
  std::string error;
};

TEST(JsonRecord, ObjectAndArrayFormsRead) {
  EXPECT_THAT(read<T>(R"({"list":["x"],"text":"a"})"),
              IsOkAnd(T{.text = "a", .count = 7, .list = {"x"}}));
  EXPECT_THAT(read<T>(R"({"text":"a","Count":3,"extra":{"deep":[1,2]},"list":[]})"),
              IsOkAnd(T{.text = "a", .count = 7, .list = {}}));
  EXPECT_THAT(read<T>(R"(["a",3,["x","y"]])"),
              IsOkAnd(T{.text = "a", .count = 3, .list = {"x", "y"}}));
  EXPECT_THAT(read<std::vector<T>>(R"([["a",1,[]],{"text":"b","list":[]}])"),
              IsOkAnd(std::vector<T>{{"a", 1, {}}, {"b", 7, {}}}));
}

TEST(JsonRecord, FailuresNameTheRuleAndPlace) {
  const ErrorCase cases[] = {
      {R"(["a"])", "invalid length 2, expected struct T with 3 elements at line 1 column 5"},
      {R"([])", "invalid length 0, expected struct T with 3 elements at line 1 column 2"},
      {R"(["a",1,[],2])", "trailing characters at line 1 column 11"},
      {R"(["a",1,[],])", "trailing comma at line 1 column 11"},
      {R"(["a",])", "trailing comma at line 1 column 6"},
      {R"({"text":"a"})", "missing field `list` at line 1 column 12"},
      {R"({})", "missing field `text` at line 1 column 2"},
      {R"({"text":"a","list":[],"text":"b"})", "duplicate field `text` at line 1 column 28"},
      {R"({"text":"a","list":[],"text" "b"})", "duplicate field `text` at line 1 column 28"},
      {"5", "invalid type: integer `5`, expected struct T at line 1 column 1"},
      {R"("x")", "invalid type: string \"x\", expected struct T at line 1 column 3"},
      {R"({"text":"a","list":[],"count":"2"})",
       "invalid type: string \"2\", expected u32 at line 1 column 33"},
      {R"({"text":"a","list":[],"count":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 32"},
      {R"({"text":"a","list":[],"count":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 40"},
      {R"({"text":"a","list":[],"count":1.0})",
       "invalid type: floating point `1.0`, expected u32 at line 1 column 33"},
      {R"({"text":null,"list":[]})", "invalid type: null, expected a string at line 1 column 12"},
      {R"({"text":"a","list":{}})", "invalid type: map, expected a sequence at line 1 column 19"},
      {R"({"text":"a","list":[1]})",
       "invalid type: integer `1`, expected a string at line 1 column 21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(read<T>(c.text), ErrText(c.error));
  }
}

TEST(JsonRecord, EnumerationsReadNamesInBothForms) {
  EXPECT_THAT(read<Kind4>(R"("group")"), IsOkAnd(Kind4::kGroup));
  EXPECT_THAT(read<Kind4>(R"({"special":null})"), IsOkAnd(Kind4::kSpecial));
  EXPECT_THAT(read<Dock>(R"({"taskbar":{}})"), IsOkAnd(Dock::kTaskbar));
  EXPECT_THAT(read<Kind4>(R"("application")"), IsOkAnd(Kind4::kApp));
  EXPECT_EQ(to_compact(Kind4::kApp), R"("app")");
  const ErrorCase cases[] = {
      {R"("App")",
       "unknown variant `App`, expected one of `global`, `app`, `special`, `group` at line 1 "
       "column 5"},
      {R"({"Global":null})",
       "unknown variant `Global`, expected one of `global`, `app`, `special`, `group` at line 1 "
       "column 9"},
      {R"({"app":1})", "invalid type: integer `1`, expected unit variant at line 1 column 8"},
      {R"({"app":{}})", "invalid type: map, expected unit variant at line 1 column 7"},
      {R"({"app":[]})", "invalid type: sequence, expected unit variant at line 1 column 7"},
      {R"({})", "invalid value: map, expected map with a single key at line 1 column 2"},
      {R"({"app":null,"group":null})",
       "invalid value: map, expected map with a single key at line 1 column 19"},
      {"null", "invalid type: null, expected string or map at line 1 column 4"},
      {"[]", "invalid type: sequence, expected string or map at line 1 column 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(read<Kind4>(c.text), ErrText(c.error));
  }
  EXPECT_THAT(
      read<Dock>(R"("dock")"),
      ErrText("unknown variant `dock`, expected `desktop` or `taskbar` at line 1 column 6"));
  EXPECT_THAT(read<Dock>(R"({"desktop":{"a":1}})"),
              ErrText("invalid type: map, expected unit variant at line 1 column 15"));
  EXPECT_THAT(read<Only>(R"("x")"),
              ErrText("unknown variant `x`, expected `only` at line 1 column 3"));
}

TEST(JsonRecord, WritersFollowFieldOrderAndSkipRules) {
  Rich r;
  EXPECT_EQ(to_compact(r), R"({"kind":"app","name":null,"scale":1.0})");
  r.kind = Kind4::kGroup;
  r.name = "n";
  r.disabled = true;
  r.points = {0, 50};
  r.dock = Dock::kTaskbar;
  r.items = {T{"a", 7, {}}, T{"b", 2, {"x"}}};
  r.edge = 9;
  EXPECT_EQ(to_pretty(r),
            "{\n"
            "  \"kind\": \"group\",\n"
            "  \"name\": \"n\",\n"
            "  \"disabled\": true,\n"
            "  \"points\": [\n"
            "    0,\n"
            "    50\n"
            "  ],\n"
            "  \"dock\": \"taskbar\",\n"
            "  \"items\": [\n"
            "    {\n"
            "      \"text\": \"a\",\n"
            "      \"list\": []\n"
            "    },\n"
            "    {\n"
            "      \"text\": \"b\",\n"
            "      \"count\": 2,\n"
            "      \"list\": [\n"
            "        \"x\"\n"
            "      ]\n"
            "    }\n"
            "  ],\n"
            "  \"scale\": 1.0,\n"
            "  \"edge\": 9\n"
            "}");
  EXPECT_THAT(read<Rich>(to_pretty(r)), IsOkAnd(r));
  EXPECT_THAT(read<Rich>(to_compact(r)), IsOkAnd(r));
}

TEST(JsonRecord, AliasesCountAsTheirField) {
  auto dirs = read<Rich>(R"({"dirs":[0,50]})");
  ASSERT_THAT(dirs, IsOk());
  EXPECT_EQ(dirs->points, (std::vector{0, 50}));
  EXPECT_THAT(read<Rich>(R"({"points":[1],"dirs":[2]})"),
              ErrText("duplicate field `points` at line 1 column 20"));
  EXPECT_THAT(read<Rich>(R"({"name":null,"edge":300})"),
              ErrText("invalid value: integer `300`, expected u8 at line 1 column 23"));
  auto scale = read<Rich>(R"({"scale":2})");
  ASSERT_THAT(scale, IsOk());
  EXPECT_EQ(scale->scale, 2.0);
}

TEST(JsonRecord, DenyUnknownRefusesOtherNames) {
  EXPECT_THAT(read<Strict>(R"({"a":1,"b":2})"),
              ErrText("unknown field `b`, expected `a` at line 1 column 10"));
}

TEST(JsonRecord, UnknownKeysAndSurplusElementsCanBeHandedToTheRecord) {
  auto open = read<Open>(R"({"z":[1,{"a":2}],"a":3,"b":null})");
  ASSERT_THAT(open, IsOk());
  EXPECT_EQ(open->a, 3);
  EXPECT_EQ(open->unknown, (std::vector<std::string>{"z", "b"}));
  EXPECT_THAT(read<Open>("[1,[2,3],{}]"),
              ErrText("invalid length 3, expected fewer elements in array at line 1 column 12"));
  EXPECT_THAT(read_held<Open>(*parse("[1,2]")),
              ErrText("invalid length 2, expected fewer elements in array"));
  EXPECT_THAT(read<Open>("[4]"), IsOkAnd(::testing::Field(&Open::a, 4)));
}

TEST(JsonRecord, NestingCountsFromTheTopInSkippedAndReadValues) {
  // The record is the first level, so a skipped member holds 126 more.
  auto junk = [](int levels) {
    return R"({"text":"a","junk":)" + std::string(levels, '[') + std::string(levels, ']') +
           R"(,"list":[]})";
  };
  EXPECT_THAT(read<T>(junk(126)), IsOk());
  EXPECT_THAT(read<T>(junk(127)), ErrText("recursion limit exceeded at line 1 column 146"));
  EXPECT_THAT(read<T>(junk(100000)), ErrText("recursion limit exceeded at line 1 column 146"));
  auto holding = [](int levels) {
    return R"({"v":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
  };
  EXPECT_THAT(read<Deep>(holding(126)), IsOk());
  EXPECT_THAT(read<Deep>(holding(127)), ErrText("recursion limit exceeded at line 1 column 132"));
}

TEST(JsonRecord, HeldFailuresArePlacedAtTheHeldValuesEnd) {
  const ErrorCase cases[] = {
      {R"([1,[1,2,3]])", "invalid length 3, expected 2 elements in sequence at line 1 column 10"},
      {R"([1,[1]])", "invalid length 1, expected a tuple of size 2 at line 1 column 6"},
      {R"([1,[1,"x"]])", "invalid type: string \"x\", expected i32 at line 1 column 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = read<std::pair<int, HeldPair>>(c.text);
    EXPECT_THAT(r, ErrText(c.error));
  }
  auto pair = read<HeldPair>("[1,2]");
  ASSERT_THAT(pair, IsOk());
  EXPECT_EQ(pair->pair, (std::pair{1, 2}));
  // The same pair read from the stream: an extra element is trailing text.
  EXPECT_THAT((read<std::pair<int, int>>("[1,2,3]")),
              ErrText("trailing characters at line 1 column 6"));
}

TEST(JsonRecord, HeldVariantElementsCountFromTheirStart) {
  const ErrorCase cases[] = {
      {R"(["edge"])",
       "invalid length 0, expected struct variant Step::Edge with 1 element at line 1 column 8"},
      {R"( ["edge", 1, 2] )",
       "invalid length 2, expected 1 element in sequence at line 1 column 15"},
      {R"(["long_press",1,2,3])",
       "invalid length 3, expected 0 elements in sequence at line 1 column 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(read<HeldEdge>(c.text), ErrText(c.error));
  }
  auto ok = read<HeldEdge>(R"(["edge",12])");
  ASSERT_THAT(ok, IsOk());
  EXPECT_EQ(ok->edge.edge, 12);
}

TEST(JsonRecord, HeldReaderUsesTheSameRules) {
  auto v = parse(R"({"text":"a","list":[],"text":"b"})");
  ASSERT_THAT(v, IsOk());
  EXPECT_THAT(read_held<T>(*v), ErrText("duplicate field `text`"));
  EXPECT_THAT(read_held<T>(*parse(R"(["a"])")),
              ErrText("invalid length 2, expected struct T with 3 elements"));
  EXPECT_THAT(read_held<T>(*parse(R"(["a",1,[],2])")),
              ErrText("invalid length 4, expected 3 elements in sequence"));
  EXPECT_THAT(
      read_held<Kind4>(*parse(R"("App")")),
      ErrText("unknown variant `App`, expected one of `global`, `app`, `special`, `group`"));
  EXPECT_THAT(read_held<Kind4>(*parse(R"({"app":{}})")),
              ErrText("invalid type: map, expected unit variant"));
  EXPECT_THAT(read_held<Dock>(*parse(R"({"desktop":{}})")), IsOkAnd(Dock::kDesktop));
  EXPECT_THAT(read_held<T>(*parse(R"({"list":["x"],"text":"a"})")),
              IsOkAnd(T{.text = "a", .count = 7, .list = {"x"}}));
}

// The settings window's arguments: each object read as canonical() orders it,
// nested ones too, and a null out of place named "unit value".
TEST(JsonRecord, HeldArgumentsReadInCanonicalOrder) {
  EXPECT_THAT(read_held<T>(*parse(R"({"text":"a","list":[],"text":"b"})"), TreeForm::kArguments),
              IsOkAnd(T{.text = "b", .count = 7, .list = {}}));
  Rich expected;
  expected.kind = Kind4::kGlobal;
  expected.items = {T{.text = "y", .count = 7, .list = {}}};
  EXPECT_THAT(read_held<Rich>(*parse(R"({"items":[{"list":[],"text":"x","text":"y"}],)"
                                     R"("kind":"group","kind":"global"})"),
                              TreeForm::kArguments),
              IsOkAnd(expected));
  EXPECT_THAT(read_held<Dock>(*parse(R"({"taskbar":null,"taskbar":null})"), TreeForm::kArguments),
              IsOkAnd(Dock::kTaskbar));
  // Of two faults, the one whose key sorts first is met first.
  const auto two_faults = parse(R"({"text":5,"list":null})");
  EXPECT_THAT(read_held<T>(*two_faults, TreeForm::kArguments),
              ErrText("invalid type: unit value, expected a sequence"));
  EXPECT_THAT(read_held<T>(*two_faults), ErrText("invalid type: integer `5`, expected a string"));
}

TEST(JsonRecord, ErrorsConvertIntoProjectErrors) {
  Result<T> r = []() -> Result<T> {
    auto t = read<T>("[");
    if (!t) return std::unexpected(t.error());
    return *t;
  }();
  EXPECT_THAT(r, ErrText("EOF while parsing a list at line 1 column 1"));
  EXPECT_THAT(r, HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::json
