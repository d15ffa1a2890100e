/*
 * Checks the built-in starting configuration in two stages: the document as parse_config reads it,
 * and the result of default_config(), which drops some scopes, appends groups, fills the gesture
 * library and names entries in the active language. The language is shared state that
 * default_config() reads when it is called, so the tests that switch it do so before building a
 * configuration and put the saved index back at the end. Expected names come from the lookup
 * functions, from literals, or straight from the table files.
 */
#include "core/config/store/default_config.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/i18n/table_rules.h"
#include "core/base/json/reader.h"
#include "core/config/config/config_json.h"
#include "core/config/i18n/active.h"
#include "core/config/i18n/translate.h"
#include "core/config/schema/default_document.h"
#include "core/config/store/store.h"

namespace tw::store {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Returns a pointer into c, so it is valid only while c lives and its vectors are unchanged. A
// binding without a name_key never matches, and null means that no scope with this id holds the
// key.
const config::Binding* find(const config::Config& c, std::string_view scope, std::string_view key) {
  for (const auto& s : c.scopes) {
    if (s.id != scope) continue;
    for (const auto& b : s.bindings) {
      if (b.name_key == key) return &b;
    }
  }
  return nullptr;
}

std::vector<std::string> scope_ids(const config::Config& c) {
  std::vector<std::string> ids;
  for (const auto& s : c.scopes) ids.push_back(s.id);
  return ids;
}

TEST(DefaultConfig, TheDocumentAloneParses) {
  // A shipped document that does not parse would stop every first start.
  auto doc = parse_config(schema::default_config_text());
  ASSERT_TRUE(doc.has_value()) << doc.error().text();
  // These are the numbers before default_config() works on the document: version 2 and an empty
  // library here become version 3 and 47 gestures in the next test.
  EXPECT_EQ(doc->version, 2u);
  EXPECT_EQ(doc->scopes.size(), 14u);
  std::size_t bindings = 0;
  for (const auto& s : doc->scopes) bindings += s.bindings.size();
  EXPECT_EQ(bindings, 53u);
  EXPECT_TRUE(doc->gestures.empty());
  EXPECT_EQ(doc->detached_gesture_refs, 0u);
  // Ids come from the seed rule; a mismatch points at the compact writer or the seed.
  struct Case {
    const char* scope;
    const char* key;
    const char* id;
  };
  const Case cases[] = {
      {"general", "builtin.gesture.back", "b100b57739f6f"},
      {"general", "builtin.gesture.forward", "bea59cb4f0e8e"},
      {"general", "builtin.gesture.new_tab", "b5c07a4aa6915"},
      {"desktop", "builtin.gesture.rename", "b9d2b1ffa5f68"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const config::Binding* b = find(*doc, c.scope, c.key);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, c.id);
  }
}

TEST(DefaultConfig, DropsOtherSystemsScopesAddsGroupsAndFillsTheLibrary) {
  const config::Config c = default_config();
  // The order matters as well as the set: the checks below reach the global scope as scopes[0] and
  // the chat group as scopes[7].
  EXPECT_THAT(scope_ids(c), ElementsAre("general", "explorer", "cmd", "desktop", "group-browsers",
                                        "group-code", "group-office", "group-chat"));
  EXPECT_EQ(c.version, 3u);
  ASSERT_EQ(c.gestures.size(), 47u);
  // Library entry i is made from binding i of the global scope, with ids counted from 1. For i = 2
  // the entry is "g3", and the third global binding must link to it and have the same pattern.
  for (std::size_t i = 0; i < c.gestures.size(); ++i) {
    EXPECT_EQ(c.gestures[i].id, fmt::format("g{}", i + 1));
    EXPECT_EQ(c.gestures[i].name, "");
    EXPECT_EQ(c.scopes[0].bindings[i].gesture, c.gestures[i].id);
    EXPECT_EQ(c.gestures[i].pattern, c.scopes[0].bindings[i].pattern);
  }
  // Bindings in different app scopes share one library entry instead of adding their own: all
  // three link to g3, the entry of the third global binding.
  for (const char* key :
       {"builtin.gesture.new_window", "builtin.gesture.new_cmd", "builtin.gesture.new_folder"}) {
    SCOPED_TRACE(key);
    const config::Binding* b = nullptr;
    // Keeps the first hit: once b is set, the later scopes are not searched.
    for (const char* scope : {"explorer", "cmd", "desktop"}) b = b ? b : find(c, scope, key);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gesture, "g3");
  }
  // No link is a valid state: these bindings stay in the configuration without belonging to a
  // library entry.
  EXPECT_EQ(find(c, "explorer", "builtin.gesture.rename")->gesture, std::nullopt);
  EXPECT_EQ(find(c, "desktop", "builtin.gesture.rename")->gesture, std::nullopt);
  EXPECT_EQ(find(c, "explorer", "builtin.gesture.open_in_new_win")->gesture, std::nullopt);

  const config::Scope& chat = c.scopes[7];
  EXPECT_EQ(chat.kind, config::ScopeKind::kGroup);
  EXPECT_EQ(chat.name_key, "builtin.group.chat");
  EXPECT_EQ(chat.icon, "chat");
  EXPECT_TRUE(chat.inherit_global);
  EXPECT_FALSE(chat.disabled);
  EXPECT_EQ(chat.order, std::nullopt);
  EXPECT_EQ(chat.app, std::nullopt);
  EXPECT_TRUE(chat.bindings.empty());
  std::vector<std::string> members;
  for (const auto& m : chat.members) members.push_back(m.exe);
  EXPECT_THAT(members,
              ElementsAreArray({"WeChat.exe", "Weixin.exe", "QQ.exe", "Telegram.exe", "slack.exe",
                                "Discord.exe", "ms-teams.exe", "DingTalk.exe", "Feishu.exe"}));

  const std::string text = config_to_json(c);
  // The text is pinned from its first byte, so the two-space indent and version coming before
  // gestures are part of the format.
  EXPECT_THAT(text, ::testing::StartsWith("{\n  \"version\": 3,\n  \"gestures\": ["));
  auto back = json::read<config::Config>(text);
  ASSERT_TRUE(back.has_value()) << back.error().text();
  EXPECT_EQ(back->gestures.size(), 47u);
}

// Every keyed name the document holds is its key's Simplified Chinese text,
// so localizing a Chinese default configuration leaves it as written.
TEST(DefaultConfig, ItsNamesAreTheChineseTextsOfTheirKeys) {
  // Saved as an index because default_config() takes the language from this shared setting;
  // leaving it changed would alter the names later tests see.
  const std::uint8_t saved = i18n::active_language_index();
  i18n::set_active_language(i18n::Language::kZhCn);
  auto doc = parse_config(schema::default_config_text());
  ASSERT_TRUE(doc.has_value()) << doc.error().text();
  for (const config::Scope& s : doc->scopes) {
    // Stops the test on a missing key, since the next line dereferences it.
    ASSERT_TRUE(s.name_key);
    EXPECT_EQ(i18n::lookup_text(*s.name_key), s.name) << *s.name_key;
    for (const config::Binding& b : s.bindings) {
      ASSERT_TRUE(b.name_key);
      EXPECT_EQ(i18n::lookup_text(*b.name_key), b.name) << *b.name_key;
    }
  }
  const config::Config zh = default_config();
  EXPECT_EQ(zh.scopes[0].name, "所有程序");
  EXPECT_EQ(find(zh, "general", "builtin.gesture.back")->name, "后退");

  i18n::set_active_language(i18n::Language::kEnUs);
  // Built again after the switch: zh was named when it was created and does not follow the
  // language.
  const config::Config en = default_config();
  EXPECT_EQ(en.scopes[0].name, i18n::translate("builtin.scope.global"));
  EXPECT_NE(en.scopes[0].name, "所有程序");
  EXPECT_EQ(find(en, "general", "builtin.gesture.back")->name, "Back");
  EXPECT_EQ(find(en, "general", "builtin.gesture.close_tab")->name, "Close Tab");
  EXPECT_EQ(en.scopes[7].name, i18n::translate("builtin.group.chat"));
  // Compared with the raw key as well, because the line above would also hold if translate merely
  // returned its argument.
  EXPECT_NE(en.scopes[7].name, "builtin.group.chat");
  i18n::set_active_language_index(saved);
}

// The filter returns false for a scope to drop. A difference in letter case, a trailing space or a
// leading path is enough to keep the scope, and so is having no app at all.
TEST(DefaultConfig, ScopeFilterMatchesTheBundleIdsExactly) {
  auto app_scope = [](std::string exe) {
    config::Scope s;
    s.kind = config::ScopeKind::kApp;
    // app is optional and has to be engaged before its exe can be assigned.
    s.app = config::AppMatch{};
    s.app->exe = std::move(exe);
    return s;
  };
  EXPECT_FALSE(default_scope_filter(app_scope("com.apple.ScreenSharing")));
  EXPECT_FALSE(default_scope_filter(app_scope("org.virtualbox.app.VirtualBoxVM")));
  EXPECT_TRUE(default_scope_filter(app_scope("com.apple.screensharing")));
  EXPECT_TRUE(default_scope_filter(app_scope("com.apple.ScreenSharing ")));
  EXPECT_TRUE(default_scope_filter(app_scope("/Applications/com.apple.ScreenSharing")));
  EXPECT_TRUE(default_scope_filter(app_scope("notepad.exe")));
  EXPECT_TRUE(default_scope_filter(config::Scope{}));
}

// With a translated table active, every keyed default name is that table's
// text, not the fallback's.
TEST(DefaultConfig, TranslatedTablesNameTheDefaults) {
  const std::uint8_t saved = i18n::active_language_index();
  for (const std::string& code : i18n::table_rules::complete_codes()) {
    const auto lang = i18n::table_rules::language_from_code(code);
    ASSERT_TRUE(lang);
    // Chinese is skipped because the document itself is written in it, which the test of the
    // Chinese texts covers.
    if (*lang == i18n::Language::kZhCn) continue;
    SCOPED_TRACE(code);
    // The expected texts are read from the table's file, so they do not pass through the lookup
    // that default_config() uses.
    const auto texts = i18n::table_rules::table_texts(i18n::table_rules::read_file(
        i18n::table_rules::kI18nDir / "tables" / i18n::table_rules::table_file_name(*lang)));
    ASSERT_TRUE(texts);
    i18n::set_active_language(*lang);
    const config::Config c = default_config();
    std::size_t named = 0;
    // The ASSERT returns from this lambda only, so a key absent from the table is reported and the
    // remaining names are still compared.
    const auto expect_named = [&](const std::optional<std::string>& key, const std::string& name) {
      if (!key) return;
      const auto text = texts->find(*key);
      ASSERT_NE(text, texts->end()) << *key;
      EXPECT_EQ(name, text->second) << *key;
      ++named;
    };
    for (const config::Scope& s : c.scopes) {
      expect_named(s.name_key, s.name);
      for (const config::Binding& b : s.bindings) expect_named(b.name_key, b.name);
    }
    // Scopes add at most one each to named, so a larger count proves that binding names were
    // compared too. With 8 scopes, at least 9 names must have matched a table key.
    EXPECT_GT(named, c.scopes.size());
  }
  i18n::set_active_language_index(saved);
}

}  // namespace
}  // namespace tw::store
