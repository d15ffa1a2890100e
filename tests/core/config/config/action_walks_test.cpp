/*
 * Checks two walks over an action and the menus nested in it. invokes_cheatsheet answers whether
 * the cheat sheet preset is reached, and collect_review_kinds appends the kinds that need review
 * to the caller's list. That list is both the output and the record of kinds already met.
 */
#include "core/config/config/action_walks.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::config {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

MenuItem item(std::string label, Action action) {
  return {std::move(label), std::move(action)};
}
Menu menu(std::vector<MenuItem> items) {
  // The 1 is the column count, which no expectation here depends on.
  return {1, std::move(items)};
}
Preset preset(std::string id) {
  return {std::move(id), {}};
}

TEST(ActionWalks, FindsTheCheatSheetAtAnyMenuDepth) {
  const Preset sheet = preset("tracewhirl.cheatsheet");
  EXPECT_TRUE(invokes_cheatsheet(sheet));
  EXPECT_TRUE(
      invokes_cheatsheet(menu({item("a", Shell{"dir"}), item("b", menu({item("c", sheet)}))})));
  EXPECT_FALSE(invokes_cheatsheet(menu({item("a", Shell{"dir"}), item("b", menu({}))})));
  EXPECT_FALSE(invokes_cheatsheet(preset("tracewhirl.settings")));
  // An Unrecognized value that holds the same id and type does not count, because the walk does
  // not look into the JSON it keeps.
  EXPECT_FALSE(invokes_cheatsheet(Unrecognized{
      json::Value(json::Value::Object{{"id", "tracewhirl.cheatsheet"}, {"type", "preset"}})}));
}

// Two shell items give one "shell". The address in item "b" adds nothing, as it still counts as a
// web address with spaces around it and an upper-case scheme.
TEST(ActionWalks, CollectsEachReviewKindOnceInTheOrderMet) {
  std::vector<std::string> kinds;
  collect_review_kinds(menu({item("a", Shell{"dir"}), item("b", OpenUrl{"  HTTPS://X  ", {}}),
                             item("c", Shell{"ls"}), item("d", OpenUrl{"a.txt", {}})}),
                       kinds);
  EXPECT_THAT(kinds, ElementsAre("shell", "open"));

  // The walk enters a submenu completely before the next item.
  kinds = {"lua"};
  // The list starts with "lua", so the Lua item in the submenu adds nothing: entries from earlier
  // calls are kept and count as met.
  collect_review_kinds(menu({item("a", menu({item("b", LaunchApp{"x"}), item("c", Lua{"y"})})),
                             item("d", Unrecognized{json::Value(json::Value::Object{})})}),
                       kinds);
  EXPECT_THAT(kinds, ElementsAre("lua", "launch_app", "unknown"));
}

TEST(ActionWalks, LabelsEachKindByItsRule) {
  Preset website = preset("open.website");
  website.params.emplace("url", "https://example.com");
  Preset local = preset("text.search");
  // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
  // and the C of the path is one.
  local.params.emplace("url",
                       "\xE3\x80\x80"
                       "C:\\notes.txt");  // ideographic space first
  Preset not_text = preset("text.search");
  not_text.params.emplace("url", json::Number::u64(3));

  struct Case {
    const char* name;
    Action action;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {"web address, default browser", OpenUrl{"http://x", {}}, {}},
      {"web address after Unicode space", OpenUrl{"\xE3\x80\x80http://x", {}}, {}},
      {"blank browser", OpenUrl{"https://x", " \t"}, {}},
      {"named browser", OpenUrl{"https://x", "firefox"}, {"launch_app"}},
      {"file", OpenUrl{"ftp://x", {}}, {"open"}},
      {"open.app", preset("open.app"), {"open"}},
      {"open.file", preset("open.file"), {"open"}},
      {"open.folder", preset("open.folder"), {"open"}},
      {"url parameter, web", website, {}},
      {"url parameter, local", local, {"open"}},
      {"url parameter, not a text", not_text, {}},
      {"plain preset", preset("browser.back"), {}},
      {"key sequence", KeySequence{"^c"}, {}},
      {"window operation", WindowOp{}, {}},
      {"system key", SystemKey{"MUTE", {}}, {}},
      {"empty menu", menu({}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> kinds;
    collect_review_kinds(c.action, kinds);
    EXPECT_EQ(kinds, c.kinds);
  }
}

}  // namespace
}  // namespace tw::config
