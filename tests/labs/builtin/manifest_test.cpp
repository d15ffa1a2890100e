#include "labs/builtin/manifest.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builtin/document_cases.h"
#include "core/config/i18n/translate.h"
#include "labs/builtin/detail/documents.h"

namespace tw::labs {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const Manifest& built_in() {
  auto manifest = built_in_manifest();
  EXPECT_TRUE(manifest.has_value()) << (manifest ? "" : manifest.error().message());
  return **manifest;
}

std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

TEST(BuiltInManifest, HoldsTheCharactersPartsAndAnchors) {
  const Manifest& m = built_in();
  ASSERT_EQ(m.characters.size(), 27u);
  EXPECT_EQ(m.mouse.size(), 7u);
  EXPECT_EQ(m.pad.size(), 7u);
  EXPECT_EQ(m.board.size(), 9u);
  EXPECT_EQ(m.characters.front().id, "niangao-cat");
  EXPECT_EQ(m.characters.back().id, "cocoa-pup");
  EXPECT_EQ(m.anchors, (Anchors{.shoulders = {{{288, 279}, {453, 279}}},
                                .rest_paws = {{{144, 300}, {528, 291}}},
                                .portrait_base = {426, 314}}));

  const Part& milk = *find_part(m.mouse, "milk");
  EXPECT_EQ(milk.anchors, PartAnchors{});  // origin, click and wheel are not read
  EXPECT_EQ(milk.series, "");
  EXPECT_FALSE(milk.tile);
  EXPECT_FALSE(milk.moods);
  EXPECT_EQ(milk.layers, std::vector<std::string>{"mouse/milk.svg"});

  const Part& gemini = m.characters[6];
  ASSERT_EQ(gemini.id, "gemini");
  ASSERT_TRUE(gemini.moods);
  EXPECT_FALSE(gemini.moods->reach);
  EXPECT_EQ(gemini.moods->arms,
            (std::array<TileRect, 2>{TileRect{410, 4, 59, 95}, TileRect{391, 114, 97, 103}}));
  EXPECT_EQ(gemini.tile, (TileRect{8, 1, 114, 108}));
  EXPECT_EQ(gemini.moods->sleeves[1], (std::array<float, 4>{30, 23, 88, 100}));
  const Part& claude = m.characters[4];
  ASSERT_EQ(claude.id, "claude");
  EXPECT_EQ(claude.moods->reach, "characters/ai/claude-reach.png");
  EXPECT_FALSE(claude.moods->arms);
  EXPECT_EQ(claude.moods->cover, "characters/ai/claude-cover.png");

  const Part& cat = m.characters[0];
  EXPECT_EQ(cat.name, "labs.niangao_cat");
  EXPECT_EQ(cat.anchors.eyes[1], (Point2{429, 163}));
  EXPECT_EQ(cat.coat, "#fffaf2");
  EXPECT_EQ(cat.layers.size(), 5u);
  const Part& sakura = *find_part(m.board, "sakura");
  EXPECT_EQ(sakura.colors.size(), 6u);
  EXPECT_EQ(sakura.accent.back(), "ArrowDown");
  EXPECT_EQ(find_part(m.board, "Sakura"), nullptr);
}

TEST(BuiltInManifest, EveryNameKeyFollowsTheIdAndParsesOnceForAllThreads) {
  const Manifest& m = built_in();
  for (const auto* list : {&m.characters, &m.mouse, &m.pad, &m.board}) {
    for (const Part& part : *list) {
      std::string key = "labs." + part.id;
      std::ranges::replace(key, '-', '_');
      EXPECT_EQ(part.name, key);
    }
  }
  std::vector<const Manifest*> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = *built_in_manifest(); });
  }
  for (std::thread& t : threads) t.join();
  for (const Manifest* p : seen) EXPECT_EQ(p, &m);
}

TEST(MenuEntries, CharactersBySeriesThenSkinsUnderTheBoardGroup) {
  std::vector<LabsMenuEntry> entries;
  character_entries(entries, built_in(), "cats", "labs.cats");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], (LabsMenuEntry{LabsMenuKind::kCharacter, "niangao-cat",
                                       text_of("labs.niangao_cat"), text_of("labs.cats")}));
  EXPECT_EQ(entries[1].id, "mikan-cat");
  EXPECT_EQ(entries[2].id, "luna-cat");
  entries.clear();
  character_entries(entries, built_in(), "friends", "no.such.group");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].id, "manman-capybara");
  EXPECT_EQ(entries[2].id, "zhezhe");
  EXPECT_EQ(entries[2].group_label, "no.such.group");
  character_entries(entries, built_in(), "Cats", "labs.cats");
  EXPECT_EQ(entries.size(), 3u);
  board_entries(entries, built_in());
  ASSERT_EQ(entries.size(), 12u);
  EXPECT_EQ(entries[3], (LabsMenuEntry{LabsMenuKind::kBoardSkin, "sky", text_of("labs.sky"),
                                       text_of("labs.board")}));

  Manifest odd;
  Part odd_one;
  odd_one.id = "x";
  odd_one.name = "no.such.name";
  odd_one.series = "cats";
  odd.characters.push_back(odd_one);
  entries.clear();
  character_entries(entries, odd, "cats", "labs.cats");
  EXPECT_EQ(entries[0].label, "no.such.name");
}

TEST(ParseManifest, SkippedMembersNullsAndArrayFormsReadAlike) {
  const std::string plain =
      R"({"characters":[{"id":"a","name":"n","layers":[],"anchors":{}}],"mouse":[],"pad":[],)"
      R"("board":[],"anchors":{"shoulders":[[1,2],[3,4]],"restPaws":[[5,6],[7,8]],)"
      R"("portraitBase":[9,10]}})";
  const std::string extra =
      R"({"version":"x","characters":[{"id":"a","name":"n","tile":null,"moods":null,"atlasSize":[1],)"
      R"("layers":[],"anchors":{"origin":[1,1]},"tone":"dark"}],"mouse":[],"pad":[],"board":[],)"
      R"("anchors":{"shoulders":[[1,2],[3,4]],"restPaws":[[5,6],[7,8]],"portraitBase":[9,10],)"
      R"("handSplitX":385}})";
  const std::string arrays =
      R"([[[[1,2],[3,4]],[[5,6],[7,8]],[9,10]],[["a","n","",null,null,[],[],"","",[],[]]],[],[],[]])";
  auto want = parse_manifest(plain);
  ASSERT_TRUE(want.has_value()) << want.error().message();
  for (const std::string& doc : {extra, arrays}) {
    auto got = parse_manifest(doc);
    ASSERT_TRUE(got.has_value()) << doc << ": " << got.error().message();
    EXPECT_EQ(*got, *want) << doc;
  }
}

TEST(ParseManifest, MutatedDocumentsNameTheItem) {
  const std::string_view doc = detail::manifest_document();
  const auto replaced = [doc](std::string_view from, std::string_view to) {
    return testing::replaced(doc, from, to);
  };
  const testing::BadDocument cases[] = {
      {replaced("\"tile\": [\n        8,", "\"tile\": [\n        1.5,"),
       "invalid type: floating point `1.5`, expected u32"},
      {replaced("\"tap\": [\n          137,", "\"tap\": [\n          -1,"),
       "invalid value: integer `-1`, expected u32"},
      {replaced("\"portraitBase\": [\n      426,", "\"portraitBase\": [\n      426, 1,"),
       "trailing characters"},
      {replaced("\"centerX\": 459,", "\"centerX\": 459, \"centerX\": 1,"),
       "duplicate field `centerX`"},
      {replaced("\"id\": \"milk\",", "\"ID\": \"milk\","), "missing field `id`"},
      {replaced("\"cover\": \"characters/ai/gemini-cover.png\"", "\"c\": \"\""),
       "missing field `cover`"},
      {replaced("\"tile\": [\n        8,\n        1,\n", "\"tile\": [\n        8,\n"),
       "invalid length 3, expected an array of length 4"},
      {replaced("\"reach\": \"characters/ai/claude-reach.png\",", "\"reach\": 5,"),
       "invalid type: integer `5`, expected a string"},
      {std::string(doc) + "{}", "trailing characters"},
      {R"([[[[1,2],[3,4]],[[5,6],[7,8]],[9,10]],[],[],[]])",
       "invalid length 4, expected struct Manifest with 5 elements"},
      {R"({"characters":[["a","n"]],"mouse":[],"pad":[],"board":[],"anchors":[]})",
       "invalid length 2, expected struct Part with 11 elements"},
      {R"({"characters":[],"mouse":[],"pad":[],"board":[],"anchors":[[[1,2],[3,4]]]})",
       "invalid length 1, expected struct Anchors with 3 elements"},
      {R"({"characters":[],"mouse":{},"pad":[],"board":[],"anchors":[]})",
       "invalid type: map, expected a sequence"},
      {R"({"characters":[{"id":"a","name":"n","layers":[],"anchors":{},"moods":[null,null,1]}],)"
       R"("mouse":[],"pad":[],"board":[],"anchors":[[[1,2],[3,4]],[[5,6],[7,8]],[9,10]]})",
       "invalid length 3, expected struct Poses with 11 elements"},
  };
  testing::expect_failures(&parse_manifest, "pet manifest: ", cases);
}

}  // namespace
}  // namespace tw::labs
