/*
 * Checks how names of bindings and scopes lead to translation keys, how a configuration gets its
 * missing keys filled in, and how keys turn back into names in the active language. The lookups
 * are tested alone first, then against the translation tables key by key, and last through whole
 * configurations from a common builder. The active language is shared state, so the tests that
 * switch it save its index first and put it back at the end.
 */
#include "core/config/schema/name_keys.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include "config/i18n/table_rules.h"
#include "core/config/i18n/active.h"
#include "core/config/i18n/translate.h"

namespace tw::schema {
namespace {

config::Action keys(std::string k) {
  return config::KeySequence{.keys = std::move(k)};
}

TEST(NameKeys, BindingNamesAndTheNewRule) {
  struct Case {
    const char* name;
    config::Action action;
    std::optional<std::string_view> key;
  };
  // The name New is ambiguous, so the action picks the key: ^n gives new_window, ^N, ^t and the
  // browser.new_tab preset give new_tab, and the cmd shell gives new_cmd. The Chinese 新建窗口 is not
  // ambiguous and gives new_window even with ^t. A trailing space or a different case finds
  // nothing.
  const Case cases[] = {
      {"Close", keys("^w"), "builtin.gesture.close_tab"},
      {"关闭窗口", keys("!{F4}"), "builtin.gesture.quit"},
      {"New", keys("^n"), "builtin.gesture.new_window"},
      {"New", keys("^N"), "builtin.gesture.new_tab"},
      {"New", keys("^t"), "builtin.gesture.new_tab"},
      {"New", config::Shell{"start cmd"}, "builtin.gesture.new_cmd"},
      {"New", config::Preset{"browser.new_tab", {}}, "builtin.gesture.new_tab"},
      {"新建窗口", keys("^t"), "builtin.gesture.new_window"},
      {"Volume -", keys(""), "builtin.gesture.volume_down"},
      {"WG Settings", keys(""), "builtin.gesture.settings"},
      {"Copy ", keys(""), std::nullopt},
      {"copy", keys(""), std::nullopt},
      {"", keys(""), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(builtin_binding_key(c.name, c.action), c.key);
  }
  EXPECT_EQ(builtin_scope_key("Windows Explorer"), "builtin.scope.explorer");
  EXPECT_EQ(builtin_scope_key("Explorer"), std::nullopt);
  EXPECT_EQ(builtin_scope_key("桌面"), "builtin.scope.desktop");
}

// Holds one binding with a key already set, one with a built-in name and one with a name of its
// own, so a single call shows all three outcomes.
config::Config named_config() {
  config::Config c;
  config::Scope general;
  general.id = "s1";
  general.name = "General";
  config::Binding kept;
  kept.name = "Copy";
  kept.name_key = "mine.copy";
  config::Binding plain;
  plain.name = "Paste";
  config::Binding unknown;
  unknown.name = "My paste";
  general.bindings = {kept, plain, unknown};
  config::Scope explorer;
  explorer.id = "s2";
  explorer.name = "Explorer";
  c.scopes = {general, explorer};
  return c;
}

// The Simplified Chinese text of a built-in key is the Chinese name the name
// table knows for it, so a localized file keeps its keys when read again.
TEST(NameKeys, EachKeysChineseTextIsItsChineseName) {
  const std::uint8_t saved = i18n::active_language_index();
  i18n::set_active_language(i18n::Language::kZhCn);
  const auto manifest = i18n::table_rules::load_manifest();
  // Keys the name table has no older names for.
  const std::set<std::string_view> unnamed = {
      "builtin.gesture.mission_control", "builtin.gesture.new_folder", "builtin.gesture.spotlight"};
  std::size_t checked = 0;
  // Only the keys of this map are used; those outside the two built-in families are skipped before
  // the count.
  for (const auto& [key, names] : manifest.placeholders) {
    const bool scope = key.starts_with("builtin.scope.");
    if (!scope && !key.starts_with("builtin.gesture.")) continue;
    SCOPED_TRACE(key);
    const auto text = i18n::lookup_text(key);
    ASSERT_TRUE(text);
    // The empty key sequence gives the lookup nothing to decide by, so the Chinese name alone has
    // to lead back to the key.
    const auto found = scope ? builtin_scope_key(*text) : builtin_binding_key(*text, keys(""));
    EXPECT_EQ(found, unnamed.contains(key) ? std::nullopt : std::optional<std::string_view>(key));
    ++checked;
  }
  // Keeps the loop from passing on an empty or shortened manifest; a key added to or removed from
  // either family changes this number.
  EXPECT_EQ(checked, 59u);
  i18n::set_active_language_index(saved);
}

TEST(NameKeys, BackfillSetsOnlyMissingKeysAndNeverNames) {
  config::Config c = named_config();
  backfill_builtin_name_keys(c);
  EXPECT_EQ(c.scopes[0].name_key, "builtin.scope.global");
  EXPECT_EQ(c.scopes[0].name, "General");
  EXPECT_EQ(c.scopes[0].bindings[0].name_key, "mine.copy");
  EXPECT_EQ(c.scopes[0].bindings[1].name_key, "builtin.gesture.paste");
  EXPECT_EQ(c.scopes[0].bindings[2].name_key, std::nullopt);
  // Explorer alone is not a known scope name, while Windows Explorer is.
  EXPECT_EQ(c.scopes[1].name_key, std::nullopt);
}

TEST(NameKeys, LocalizeUsesTheActiveLanguageWhereAKeyHasText) {
  const std::uint8_t saved = i18n::active_language_index();
  i18n::set_active_language(i18n::Language::kEnUs);
  config::Config c = named_config();
  // Any key with a text serves; the built-in keys' texts live in the tables.
  c.scopes[0].name_key = "config.recovery_readable";
  // A key without a text leaves the name as it was, so Copy stays. Paste stays for another reason:
  // its binding has no key, as no backfill has run on this configuration.
  c.scopes[0].bindings[0].name_key = "no.such.key";
  localize_builtin_names(c);
  EXPECT_EQ(c.scopes[0].name, i18n::translate("config.recovery_readable"));
  EXPECT_NE(c.scopes[0].name, "General");
  EXPECT_EQ(c.scopes[0].bindings[0].name, "Copy");
  EXPECT_EQ(c.scopes[0].bindings[1].name, "Paste");
  i18n::set_active_language_index(saved);
}

}  // namespace
}  // namespace tw::schema
