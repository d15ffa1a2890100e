/*
 * Checks reading and writing a whole configuration, from the empty object to a full text in normal
 * form, and the WebDAV password kept inside it. json::read gives a Config or an error with line
 * and column, and config_to_json takes the version to write as its own argument. The password
 * needs one more step on each side: open_webdav_password after the read turns a sealed token into
 * plain text, and seal_webdav_password must run before the write. The fixture's load and save keep
 * that order and share one key path in a temporary directory.
 */
#include "core/config/config/config_json.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/config/config/webdav_password.h"
#include "core/config/secret/key_file.h"
#include "support/expected_matchers.h"
#include "support/pattern.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::config {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::tw::testing::ErrText;
using ::tw::testing::IsOk;
using ::tw::testing::MatchesPattern;

// Reads a whole config.json text and writes it back with its stored version.
std::string rewrite_config(std::string_view text) {
  // The stored version is passed on to the writer, so a text with any version can come back
  // unchanged.
  auto config = json::read<Config>(text);
  if (!config) return "error: " + config.error().text();
  return config_to_json(*config, config->version);
}

// An absent version reads as 1, and absent settings take the values of default_settings().
TEST(ConfigJson, EmptyObjectIsVersionOneWithDefaultSettings) {
  auto config = json::read<Config>("{}");
  ASSERT_THAT(config, IsOk());
  EXPECT_EQ(config->version, 1u);
  EXPECT_TRUE(config->gestures.empty());
  EXPECT_TRUE(config->scopes.empty());
  EXPECT_EQ(config->settings, default_settings());
  EXPECT_EQ(config->detached_gesture_refs, 0u);
  // Pins the defaults and the layout together, so a changed default has to be changed here too. An
  // empty "scopes" is written but an empty "gestures" is not, and settings such as "theme", "labs"
  // and "webdav" do not appear while at their defaults. The width keeps its decimal point as 2.0.
  EXPECT_EQ(config_to_json(*config, 1),
            "{\n"
            "  \"version\": 1,\n"
            "  \"scopes\": [],\n"
            "  \"settings\": {\n"
            "    \"drag_timeout_ms\": 500,\n"
            "    \"drag_timeout_hint\": true,\n"
            "    \"min_stroke_px\": 30,\n"
            "    \"pause_hotkey\": \"#({ESC})\",\n"
            "    \"pause_on_fullscreen\": true,\n"
            "    \"show_tray\": true,\n"
            "    \"update_check\": true,\n"
            "    \"update_notify\": true,\n"
            "    \"scribble_bomb\": true,\n"
            "    \"trail\": {\n"
            "      \"show\": true,\n"
            "      \"width\": 2.0,\n"
            "      \"border\": 1,\n"
            "      \"fade_out\": true,\n"
            "      \"color_normal\": \"#00C2FFE0\"\n"
            "    },\n"
            "    \"label\": {\n"
            "      \"show\": true,\n"
            "      \"arrows\": true,\n"
            "      \"font_size\": 24,\n"
            "      \"pos\": 0.25,\n"
            "      \"border\": 1,\n"
            "      \"color_normal\": \"#FFFFFFE6\",\n"
            "      \"hold_ms\": 600\n"
            "    }\n"
            "  }\n"
            "}");
}

// Reading puts no limit on the version beyond the u32 range: 0 and 4294967295 are both accepted.
// Keys are matched by exact case, so "Version" is an unknown member and the version stays 1. In
// the array form the version is the first element.
TEST(ConfigJson, ReadsVersionByTheCommonRules) {
  const struct {
    const char* text;
    std::uint32_t version;
  } fine[] = {
      {"[2]", 2},
      {R"({"Version":5})", 1},
      {R"({"version":4294967295})", 4294967295u},
      {R"({"version":0})", 0},
      {"[]", 1},
  };
  for (const auto& c : fine) {
    SCOPED_TRACE(c.text);
    auto config = json::read<Config>(c.text);
    ASSERT_THAT(config, IsOk());
    EXPECT_EQ(config->version, c.version);
  }
  // Rows that stop after "column " or "line " leave the position open, and the others pin it. A
  // duplicate is reported at the end of the second name, column 22, before the colon is looked at,
  // so the row without that colon gives the same error. A literal cut off by the end of the text
  // is an EOF error at the last character, while a wrong character inside it, the "]" in column
  // 36, gives "expected ident".
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {R"({"version":1,"version":2})", "duplicate field `version` at line 1 column "},
      {R"({"version":"2"})", "invalid type: string \"2\", expected u32 at line 1 column "},
      {R"({"version":4294967296})", "invalid value: integer `4294967296`, expected u32 at line "},
      {R"({"version":-1})", "invalid value: integer `-1`, expected u32 at line "},
      {"7", "invalid type: integer `7`, expected struct Config at line 1 column 1"},
      {R"({"scopes":null})", "invalid type: null, expected a sequence at line 1 column "},
      {R"({"settings":null})", "invalid type: null, expected struct Settings at line 1 column "},
      {R"({"gestures":[{"id":"g1"}]})", "missing field `pattern` at line 1 column "},
      {"[1,[],[],{},5]", "trailing characters at line 1 column "},
      {"{} {}", "trailing characters at line 1 column 4"},
      {R"({"version":1,"version":1})", "duplicate field `version` at line 1 column 22"},
      {R"({"version":1,"version" 1})", "duplicate field `version` at line 1 column 22"},
      {R"({"version":1,"settings":{"theme":{"Dark":null}}})",
       "unknown variant `Dark`, expected one of `system`, `light`, `dark` at line 1 column 40"},
      {R"({"settings": {"trail": {"show": tr)", "EOF while parsing a value at line 1 column 34"},
      {R"({"scopes":[{"id":"a","name":"A","kind":"app","bindings":[{"name":"n","pattern":[],)"
       R"("action":{"type":"shell","script":"x"},"execute_on_match": fa)",
       "EOF while parsing a value at line 1 column 143"},
      {R"({"settings": {"trail": {"show": tru]}}})", "expected ident at line 1 column 36"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    // Only the start is compared, since some rows give the message without its full position.
    EXPECT_THAT(json::read<Config>(c.text), ErrText(StartsWith(c.error)));
  }
}

// The version to write comes from the argument, not from the Config: 2 was read, 4 is written, and
// the Config still holds 2 afterwards.
TEST(ConfigJson, WritesTheVersionItIsGiven) {
  auto config = json::read<Config>(R"({"version":2})");
  ASSERT_THAT(config, IsOk());
  EXPECT_THAT(config_to_json(*config, 4), StartsWith("{\n  \"version\": 4,\n  \"scopes\""));
  EXPECT_EQ(config->version, 2u);
  // The count of dropped gesture links lives only in memory.
  Config counted = *config;
  counted.detached_gesture_refs = 3;
  EXPECT_EQ(config_to_json(counted, 2), config_to_json(*config, 2));
}

// A configuration in normal form, as the program writes it: every member that
// is written at all, nested records, non-ASCII and escaped texts.
constexpr std::string_view kNormalForm = R"({
  "version": 4,
  "gestures": [
    {
      "id": "g1",
      "name": "Back",
      "pattern": [
        {
          "type": "press",
          "key": "mouse:right"
        },
        {
          "type": "trace",
          "points": [
            0,
            0,
            -50,
            0
          ]
        }
      ]
    }
  ],
  "scopes": [
    {
      "id": "general",
      "name": "所有程序",
      "name_key": "builtin.scope.global",
      "kind": "global",
      "bindings": [
        {
          "id": "b100b57739f6f",
          "name": "Back \"tab\"\there",
          "gesture": "g1",
          "pattern": [
            {
              "type": "press",
              "key": "mouse:right"
            },
            {
              "type": "trace",
              "points": [
                0,
                0,
                -50,
                0
              ]
            }
          ],
          "action": {
            "type": "shell",
            "script": "dir"
          },
          "execute_on_match": false,
          "hide_label": true,
          "secured": false,
          "disabled": true,
          "draft": true,
          "added_at": 1767225600
        }
      ]
    },
    {
      "id": "group-code",
      "name": "Code",
      "kind": "group",
      "members": [
        {
          "exe": "Code.exe",
          "win_class": null,
          "win_title": "x",
          "regex": true,
          "order": 3
        }
      ],
      "icon": "code",
      "inherit_global": false,
      "fullscreen_policy": "pause",
      "disabled": true,
      "order": 0,
      "bindings": []
    },
    {
      "id": "app-1",
      "name": "a.exe",
      "kind": "app",
      "app": {
        "exe": "a.exe",
        "win_class": null,
        "win_title": null,
        "regex": false
      },
      "special": "taskbar",
      "bindings": []
    }
  ],
  "settings": {
    "labs": {
      "keyviz": {
        "enabled": true,
        "mode": "all",
        "clicks": true,
        "wheel": false,
        "collapse": true,
        "position": "follow",
        "size": 9,
        "light": false,
        "opacity": 5,
        "hold_ms": 50,
        "rows": 0
      },
      "pet": {
        "enabled": false,
        "key_mode": "controls",
        "show_keys": true,
        "show_mouse": true,
        "show_pad": true,
        "click_through": false,
        "character": "niangao-cat",
        "mouse": "milk",
        "pad": "ocean",
        "board": "sky",
        "layout": "auto",
        "enter": "auto",
        "legends": "auto",
        "size": 1,
        "position": "custom",
        "display": "\\\\.\\DISPLAY2",
        "offset": [
          -40,
          700
        ]
      },
      "floater": {
        "enabled": false,
        "size": 1,
        "idle_opacity": 60,
        "drawing_opacity": 20,
        "position": "right",
        "display": "",
        "offset": [
          0,
          0
        ],
        "button": "x2",
        "locked": false,
        "image": ""
      },
      "excluded_apps": [],
      "acknowledged": true
    },
    "language": "zh-CN",
    "theme": "light",
    "drag_timeout_ms": 0,
    "drag_timeout_hint": false,
    "long_press_ms": 800,
    "min_stroke_px": 30,
    "pause_hotkey": "",
    "pause_on_fullscreen": true,
    "show_tray": true,
    "update_check": false,
    "update_notify": true,
    "scribble_bomb": true,
    "trail": {
      "show": true,
      "width": 2.5,
      "border": 1,
      "fade_out": true,
      "color_normal": "#00C2FF"
    },
    "label": {
      "show": true,
      "arrows": false,
      "font_size": 24,
      "pos": 1e-6,
      "border": 1,
      "color_normal": "#FFFFFFE6",
      "hold_ms": 600
    },
    "webdav": {
      "enabled": true,
      "url": "https://dav.example.com/dav/",
      "username": "me@example.com",
      "password": "",
      "path": "我的坚果云/tracewhirl-config.json"
    }
  }
})";

TEST(ConfigJson, NormalFormWritesBackByteIdentical) {
  // The WebDAV password in the text is empty, so neither opening nor sealing is needed, and no key
  // file is involved.
  EXPECT_EQ(rewrite_config(kNormalForm), kNormalForm);
}

// ---- The WebDAV password in whole configuration files -----------------------

class ConfigPasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // directory path.
    ASSERT_FALSE(temp_.path().empty());
    dir_ = temp_.path();
    // Only the path is set. The key file does not exist until a save has a password to seal, and
    // the tests below rely on that.
    key_ = dir_ / "secret.key";
  }

  // Reads a file's text and opens its password as the store does on load.
  Config load(std::string_view text, const std::filesystem::path& key) {
    auto config = json::read<Config>(text);
    EXPECT_THAT(config, IsOk());
    // The fatal ASSERT macros cannot be used in a function that returns a value, so the failed
    // read is noted above and an empty Config returned here.
    if (!config) return {};
    (void)open_webdav_password(config->settings.webdav, key);  // failures tested below
    return *config;
  }
  // Seals and writes as the store does on save.
  std::string save(Config config) {
    // The Config is taken by value, so sealing changes only this copy and the caller's stays as it
    // was. Sealing has to come first, because the writer below is given no key.
    EXPECT_THAT(seal_webdav_password(config.settings.webdav, key_), IsOk());
    return config_to_json(config, config.version);
  }

  // GoogleTest builds a new fixture for each test, so each one starts with its own directory and
  // without a key left by another.
  tw::testing::TempDir temp_;
  std::filesystem::path dir_;
  std::filesystem::path key_;
};

// The password stands here in plain text, as in a file edited by hand. The settings not named take
// their defaults.
constexpr std::string_view kPlainPassword =
    R"({"settings":{"webdav":{"enabled":true,"username":"me","password":"hunter2"}}})";

TEST_F(ConfigPasswordTest, PlainPasswordIsSealedOnWriteAndReadsBackEqual) {
  // No key file exists yet at this point, so a plain password must be readable without one.
  const Config first = load(kPlainPassword, key_);
  EXPECT_EQ(first.settings.webdav.password, "hunter2");

  const std::string written = save(first);
  EXPECT_THAT(written, Not(HasSubstr("hunter2")));
  // In ECMAScript patterns [^] matches line breaks too, which the dot does not, so the token can
  // be found in the middle of a text with many lines.
  EXPECT_THAT(written, MatchesPattern(R"([^]*"password": "tw-sealed:1:[A-Za-z0-9+/=]+",[^]*)"));

  const Config second = load(written, key_);
  // The whole configurations are equal although one was read from a plain password and the other
  // from a sealed token.
  EXPECT_EQ(second, first);
  EXPECT_EQ(second.settings.webdav.password, "hunter2");
  // Unchanged, the sealed file comes back byte-identical.
  EXPECT_EQ(save(second), written);
}

TEST_F(ConfigPasswordTest, UnopenableTokenReadsEmptyAndIsWrittenBackUnchanged) {
  // This save also creates the key file at key_, which is copied further down, so it has to come
  // first.
  const std::string written = save(load(kPlainPassword, key_));

  // The first way to fail is a valid key that is not the one the password was sealed with.
  const auto other_key = dir_ / "other" / "secret.key";
  ASSERT_THAT(secret::load_or_create_key_file(other_key), IsOk());
  const auto loose_key = dir_ / "loose" / "secret.key";
  std::filesystem::create_directories(loose_key.parent_path());
  // The second way is the right key with access opened to others. The copy has the same content,
  // so the refusal comes from the access rights and not from the key itself.
  std::filesystem::copy_file(key_, loose_key);
  tw::testing::open_to_others(loose_key);

  for (const auto& key : {other_key, loose_key}) {
    SCOPED_TRACE(key.string());
    auto config = json::read<Config>(written);
    ASSERT_THAT(config, IsOk());
    // The failure is reported to the caller, and the lines below check the state it leaves behind:
    // an empty password with the token still kept.
    EXPECT_FALSE(open_webdav_password(config->settings.webdav, key));
    EXPECT_EQ(config->settings.webdav.password, "");
    // The Config is written directly, without save, so the token in the output is the one that was
    // read. Were it dropped, saving once with the wrong key would lose the password for good.
    EXPECT_EQ(config_to_json(*config, config->version), written);
  }
}

TEST_F(ConfigPasswordTest, EmptyPasswordIsWrittenEmptyWithoutAKey) {
  // save still calls the sealing step here. With an empty password it must succeed and do nothing,
  // so no token is written.
  const std::string written = save(load(R"({"settings":{"webdav":{"enabled":true}}})", key_));
  EXPECT_THAT(written, HasSubstr(R"("password": "",)"));
  // No key file may be left behind when there was nothing to seal.
  EXPECT_FALSE(std::filesystem::exists(key_));
}

}  // namespace
}  // namespace tw::config
