#include "settings/ipc/config_exchange.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/config/secret/sealed_text.h"
#include "core/config/store/default_config.h"
#include "core/config/store/store.h"
#include "support/config_builders.h"
#include "support/expected_matchers.h"

namespace tw::settings {
namespace {

using ::testing::Eq;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr std::string_view kDefaultSettings =
    R"({"drag_timeout_ms":500,"drag_timeout_hint":true,"min_stroke_px":30,)"
    R"j("pause_hotkey":"#({ESC})","pause_on_fullscreen":true,"show_tray":true,)j"
    R"("update_check":true,"update_notify":true,"scribble_bomb":true,)"
    R"("trail":{"show":true,"width":2.0,"border":1,"fade_out":true,"color_normal":"#00C2FFE0"},)"
    R"("label":{"show":true,"arrows":true,"font_size":24,"pos":0.25,"border":1,)"
    R"("color_normal":"#FFFFFFE6","hold_ms":600}})";

json::Value tree(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

// The argument object {"config": <document>}.
json::Value config_argument(std::string_view document) {
  return tree(std::string(R"({"config":)") + std::string(document) + "}");
}

std::string exchange_text(const config::Config& config) {
  std::string out;
  write_config_exchange(config, out);
  return out;
}

// Reads the document as the argument "config" and writes it back.
std::string round_trip(std::string_view document) {
  auto config = read_config_argument(config_argument(document), "config");
  if (!config) return "error: " + config.error().reason;
  return exchange_text(*config);
}

TEST(ConfigExchange, WritesTheDocumentCompactlyInRecordOrder) {
  // No version read as 1, written as the effective one; no gestures member;
  // a binding without id stays without one; an absent window class is null.
  EXPECT_EQ(
      round_trip(R"({"scopes":[{"id":"g","name":"G","kind":"group","members":[{"exe":"a.exe",)"
                 R"("win_class":null}],"bindings":[{"name":"b","pattern":[{"type":"press",)"
                 R"("key":"mouse:right"}],"action":{"type":"lua","code":"x"}}]}],"settings":{}})"),
      std::string(R"({"version":3,"scopes":[{"id":"g","name":"G","kind":"group","members":)"
                  R"([{"exe":"a.exe","win_class":null,"win_title":null,"regex":false}],)"
                  R"("bindings":[{"name":"b","pattern":[{"type":"press","key":"mouse:right"}],)"
                  R"("action":{"type":"lua","code":"x"},"execute_on_match":false,)"
                  R"("hide_label":false,"secured":false}]}],"settings":)") +
          std::string(kDefaultSettings) + "}");

  // Nothing at all: the defaults, settings included.
  EXPECT_EQ(round_trip("{}"), std::string(R"({"version":1,"scopes":[],"settings":)") +
                                  std::string(kDefaultSettings) + "}");
}

TEST(ConfigExchange, ReadsTheLastOfARepeatedKeyAndSkipsUnknownMembers) {
  auto config = read_config_argument(
      config_argument(R"({"version":9,"settings":{"theme":"dark","bogus":[1],"theme":"light",)"
                      R"("trail":{"width":3}},"version":2,"extra":{}})"),
      "config");
  ASSERT_TRUE(config.has_value()) << config.error().reason;
  EXPECT_EQ(config->version, 2u);
  EXPECT_EQ(config->settings.theme, config::Theme::kLight);
  EXPECT_THAT(exchange_text(*config), HasSubstr(R"("theme":"light")"));
  EXPECT_THAT(exchange_text(*config), HasSubstr(R"("trail":{"show":true,"width":3.0,)"));
  EXPECT_THAT(exchange_text(*config), Not(HasSubstr("bogus")));
}

TEST(ConfigExchange, WritesTheEffectiveVersionNeverTheStoredOne) {
  config::Config config;
  config.version = 1;
  config.gestures.push_back(config::Gesture{"g", "", {testing::long_press()}});
  EXPECT_THAT(exchange_text(config), StartsWith(R"({"version":4,"gestures":[{"id":"g","pattern")"));
  config.version = 7;
  EXPECT_THAT(exchange_text(config), StartsWith(R"({"version":7,)"));
}

TEST(ConfigExchange, RejectsADocumentItCannotReadNamingTheFault) {
  struct Case {
    std::string_view document;
    std::string_view reason;
  };
  const Case cases[] = {
      {"[]", "invalid type: sequence, expected struct Config"},
      {R"("config")", R"(invalid type: string "config", expected struct Config)"},
      {"null", "invalid type: unit value, expected struct Config"},
      {R"({"scopes":[{"id":"s","name":"S","kind":"global"}]})", "missing field `bindings`"},
      {R"({"scopes":[{"id":"s","name":"S","kind":"global","bindings":[{"name":"b","pattern":[]}]}]})",
       "missing field `action`"},
      {R"({"scopes":[{"id":"s","name":"S","kind":"global","bindings":[{"name":"b",)"
       R"("action":{"type":"lua","code":""}}]}]})",
       "missing field `pattern`"},
      {R"({"scopes":[{"id":"s","name":"S","kind":"global","bindings":[{"name":"b","pattern":)"
       R"([{"type":"spin"}],"action":{"type":"lua","code":""}}]}]})",
       "unknown variant `spin`, expected one of `press`, `trace`, `shape`, `edge`, `wheel`, "
       "`long_press`"},
      {R"({"gestures":[{"name":"n","pattern":[]}]})", "missing field `id`"},
      {R"({"scopes":[{"id":"s","name":"S","kind":"App","bindings":[]}]})",
       "unknown variant `App`, expected one of `global`, `app`, `special`, `group`"},
      {R"({"settings":{"theme":"Dark"}})",
       "unknown variant `Dark`, expected one of `system`, `light`, `dark`"},
      {R"({"settings":{"labs":{"keyviz":{"size":256}}}})",
       "invalid value: integer `256`, expected u8"},
      {R"({"settings":{"labs":{"floater":{"idle_opacity":-1}}}})",
       "invalid value: integer `-1`, expected u8"},
      {R"({"settings":{"drag_timeout_ms":1.5}})",
       "invalid type: floating point `1.5`, expected u32"},
      {R"({"settings":{"drag_timeout_ms":1e3}})",
       "invalid type: floating point `1000.0`, expected u32"},
      {R"({"settings":{"show_tray":null}})", "invalid type: unit value, expected a boolean"},
      {R"({"version":-3})", "invalid value: integer `-3`, expected u32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(round_trip(c.document), "error: " + std::string(c.reason));
  }
}

TEST(ConfigExchange, NamesTheArgumentThatFailed) {
  json::Value arguments = tree(R"({"config":{},"incoming":{"scopes":{}}})");
  EXPECT_TRUE(read_config_argument(arguments, "config").has_value());
  EXPECT_THAT(
      read_config_argument(arguments, "incoming"),
      testing::IsErr(Eq(ArgumentError{"incoming", "invalid type: map, expected a sequence"})));
  EXPECT_THAT(read_config_argument(arguments, "other"),
              testing::IsErr(
                  Eq(ArgumentError{"other", "invalid type: unit value, expected struct Config"})));
  EXPECT_THAT(read_config_argument(tree("[]"), "config"),
              testing::IsErr(
                  Eq(ArgumentError{"config", "invalid type: unit value, expected struct Config"})));
}

TEST(ConfigExchange, TakesAMissingOrNullOptionalDocumentAsNone) {
  auto none = read_optional_config_argument(tree(R"({"config":null})"), "config");
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());
  none = read_optional_config_argument(tree("{}"), "config");
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());

  auto some = read_optional_config_argument(tree(R"({"config":{"version":2}})"), "config");
  ASSERT_TRUE(some.has_value());
  ASSERT_TRUE(some->has_value());
  EXPECT_EQ((*some)->version, 2u);

  EXPECT_THAT(read_optional_config_argument(tree(R"({"config":"x"})"), "config"),
              testing::IsErr(
                  ::testing::Field(&ArgumentError::reason, HasSubstr("expected struct Config"))));
}

TEST(ConfigExchange, RefusesAnArgumentNestedPastTheLimit) {
  json::Value deep;
  for (int i = 0; i < 200; ++i) deep = json::Value(json::Value::Object{{"x", std::move(deep)}});
  json::Value::Object arguments{{"config", std::move(deep)}};
  EXPECT_THAT(read_config_argument(json::Value(std::move(arguments)), "config"),
              testing::IsErr(Eq(ArgumentError{"config", "recursion limit exceeded"})));
}

// The page needs the password it edits; one that did not open stays sealed
// and comes back as it went, so a save keeps it.
TEST(ConfigExchange, CarriesTheWebDavPasswordClearOrStillSealed) {
  config::Config config;
  config.settings.webdav.password = "p\"w";
  EXPECT_THAT(exchange_text(config), HasSubstr(R"("password":"p\"w")"));

  const std::string token = std::string(secret::kSealedPrefix) + std::string(60, 'A');
  ASSERT_TRUE(secret::is_sealed(token));
  auto sealed = store::parse_config(R"({"settings":{"webdav":{"enabled":true,"password":")" +
                                    token + R"("}}})");
  ASSERT_TRUE(sealed.has_value()) << sealed.error().text();
  const std::string text = exchange_text(*sealed);
  EXPECT_THAT(text, HasSubstr(R"("password":")" + token + "\""));

  auto back = read_config_argument(config_argument(text), "config");
  ASSERT_TRUE(back.has_value()) << back.error().reason;
  EXPECT_EQ(back->settings.webdav.sealed, sealed->settings.webdav.sealed);
  EXPECT_EQ(exchange_text(*back), text);
}

TEST(SettingsValueTree, OrdersKeysByByteAtEveryDepthWithTheTextsOmissions) {
  EXPECT_EQ(json::to_compact(settings_value_tree(config::default_settings())),
            R"({"drag_timeout_hint":true,"drag_timeout_ms":500,)"
            R"("label":{"arrows":true,"border":1,"color_normal":"#FFFFFFE6","font_size":24,)"
            R"("hold_ms":600,"pos":0.25,"show":true},"min_stroke_px":30,)"
            R"j("pause_hotkey":"#({ESC})","pause_on_fullscreen":true,"scribble_bomb":true,)j"
            R"("show_tray":true,"trail":{"border":1,"color_normal":"#00C2FFE0","fade_out":true,)"
            R"("show":true,"width":2.0},"update_check":true,"update_notify":true})");

  config::Settings settings = config::default_settings();
  settings.labs.acknowledged = true;
  settings.labs.pet.offset = {3, -4};
  settings.theme = config::Theme::kDark;
  const std::string text = json::to_compact(settings_value_tree(settings));
  EXPECT_THAT(text, HasSubstr(R"("label":{)"));
  EXPECT_LT(text.find(R"("label":)"), text.find(R"("labs":)"));
  EXPECT_THAT(text, HasSubstr(R"("labs":{"acknowledged":true,"excluded_apps":[)"));
  EXPECT_THAT(text, HasSubstr(R"("offset":[3,-4])"));
  EXPECT_THAT(text, HasSubstr(R"("theme":"dark","trail")"));
}

std::string read_fixture(const char* name) {
  std::ifstream in(std::string(TW_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the page gets back is what the store reads from the file it writes.
TEST(ConfigExchange, ReadsBackWhatTheStoreParses) {
  auto fixture = store::parse_config(read_fixture("config.json"));
  ASSERT_TRUE(fixture.has_value()) << fixture.error().text();
  ASSERT_EQ(fixture->detached_gesture_refs, 0u);
  const config::Config configs[] = {store::default_config(), *fixture};
  for (const config::Config& config : configs) {
    const std::string file = store::config_to_json(config);
    auto parsed = store::parse_config(file);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().text();

    const std::string text = exchange_text(config);
    auto back = read_config_argument(config_argument(text), "config");
    ASSERT_TRUE(back.has_value()) << back.error().reason;
    EXPECT_TRUE(*back == *parsed);
    // The same records as the file, only laid out compactly.
    EXPECT_EQ(json::to_compact(*json::parse(file)), text);
  }
}

}  // namespace
}  // namespace tw::settings
