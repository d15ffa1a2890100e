#include "core/action/presets/expand.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/action/presets/web_pages.h"
#include "support/expected_matchers.h"

namespace tw::presets {
namespace {

using ::testing::Eq;
using ::testing::VariantWith;
using tw::testing::IsErr;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;
using Kind = PresetStatus::Kind;
using H = Handler;

constexpr std::uint8_t kWindows = 0;
constexpr std::uint8_t kMac = 1;
constexpr std::uint8_t kZhCn = 0;
constexpr std::uint8_t kZhTw = 1;
constexpr std::uint8_t kEnglish = 2;
constexpr std::uint8_t kPseudo = 11;

PresetParams params(std::initializer_list<std::pair<const char*, json::Value>> items) {
  PresetParams out;
  for (const auto& [name, value] : items) out.insert_or_assign(name, value);
  return out;
}

json::Value num(std::uint64_t n) {
  return json::Number::u64(n);
}

PresetStatus invalid(std::string_view name) {
  return {Kind::kInvalidParam, "preset.status.invalid_param", name};
}

config::Action keys(std::string text) {
  return config::KeySequence{std::move(text), config::KeySequenceMode::kDownUp, false};
}

config::LaunchApp launch(std::string exe, std::optional<std::string> args = std::nullopt,
                         config::IfRunning if_running = config::IfRunning::kActivate) {
  config::LaunchApp l;
  l.exe = std::move(exe);
  l.args = std::move(args);
  l.if_running = if_running;
  return l;
}

config::Action url(std::string text) {
  return config::OpenUrl{std::move(text), std::nullopt};
}

auto gives_action(const config::Action& want) {
  return IsOkAnd(VariantWith<config::Action>(Eq(want)));
}
auto gives_native(const NativeAction& want) {
  return IsOkAnd(VariantWith<NativeAction>(Eq(want)));
}

NativeAction native(Handler handler, std::int8_t variant, std::int8_t flag = 0,
                    std::uint32_t delay = 0, std::optional<std::string> text = std::nullopt) {
  return {handler, variant, flag, delay, std::move(text)};
}

struct ActionCase {
  std::string_view id;
  std::uint8_t platform;
  PresetParams given;
  config::Action want;
};

TEST(ExpandPreset, GivesConcreteActions) {
  config::LaunchApp elevated = launch("C:\\x.exe");
  elevated.elevate = true;
  config::LaunchApp by_identity = launch("C:\\x.exe");
  by_identity.activate_by_identity = true;
  const std::vector<ActionCase> cases = {
      {"browser.back", kWindows, {}, keys("%{LEFT}")},
      {"browser.back", kMac, {}, keys("%{LEFT}")},
      {"edit.copy", kMac, {}, keys("#c")},
      {"app.hide", kMac, {}, keys("#h")},
      {"app.kill", kWindows, {}, config::Shell{"taskkill /F /PID %TW_PID%"}},
      {"app.kill", kMac, {}, config::Shell{"/bin/kill -9 %TW_PID%"}},
      {"capture.tool", kWindows, {}, launch("%SystemRoot%\\System32\\SnippingTool.exe")},
      {"system.calculator", kMac, {}, launch("com.apple.calculator")},
      {"window.close", kWindows, {}, config::WindowOp{config::WindowOpKind::kClose, false}},
      {"window.minimize", kMac, {}, config::WindowOp{config::WindowOpKind::kMinimize, false}},
      {"window.toggle_topmost",
       kWindows,
       {},
       config::WindowOp{config::WindowOpKind::kToggleTopmost, false}},
      {"media.play_pause", kWindows, {}, config::SystemKey{"PLAY_PAUSE", std::nullopt}},
      {"media.volume_up", kWindows, {}, config::SystemKey{"VOLUME_UP", 2}},
      {"media.volume_down", kWindows, params({{"step", " +50 "}}),
       config::SystemKey{"VOLUME_DOWN", 50}},
      {"display.brightness_up", kMac, {}, config::SystemKey{"BRIGHTNESS_UP", 10}},
      {"text.open_selected_url", kWindows, {}, url("%TW_SELECTED_TEXT%")},
      {"open.website", kWindows, {}, url(std::string(kHomePage))},
      {"open.website", kWindows, params({{"url", " https://a.example/ "}}),
       url(" https://a.example/ ")},
      {"open.folder", kWindows, params({{"path", "C:\\a\\"}}),
       launch("%SystemRoot%\\explorer.exe", "\"C:\\a\\\\\"", config::IfRunning::kRunAgain)},
      {"open.folder", kWindows, params({{"path", "C:\\a\\\\"}}),
       launch("%SystemRoot%\\explorer.exe", "\"C:\\a\\\\\\\\\"", config::IfRunning::kRunAgain)},
      {"open.file", kWindows, params({{"path", "C:\\a b.txt"}}),
       launch("%SystemRoot%\\explorer.exe", "\"C:\\a b.txt\"", config::IfRunning::kRunAgain)},
      {"open.file", kMac, params({{"path", "/tmp/it's"}}),
       launch("/usr/bin/open", "-- '/tmp/it'\\''s'", config::IfRunning::kRunAgain)},
      {"open.app", kWindows, params({{"app", "C:\\x.exe"}}), by_identity},
      {"open.app", kWindows, params({{"app", "C:\\x.exe"}, {"elevate", "true"}}), elevated},
      {"open.app", kMac, params({{"app", "C:\\x.exe"}, {"elevate", "true"}}), by_identity},
      // Names no descriptor has are carried and ignored.
      {"browser.reload", kWindows, params({{"step", num(7)}, {"x", "y"}}), keys("{F5}")},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.platform == kWindows ? " on Windows" : " on macOS"));
    EXPECT_THAT(expand_preset(c.id, c.given, c.platform, kEnglish), gives_action(c.want));
  }
}

TEST(ExpandPreset, ReportsWhyAPresetDoesNotRun) {
  struct Case {
    std::string_view id;
    std::uint8_t platform;
    PresetStatus want;
  };
  const std::vector<Case> cases = {
      {"Browser.Back", kWindows, {Kind::kUnknownId, {}, {}}},
      {"", kWindows, {Kind::kUnknownId, {}, {}}},
      {"app.hide", kWindows, {Kind::kUnsupported, "preset.status.mac_only", {}}},
      {"system.force_quit_dialog", kWindows, {Kind::kUnsupported, "preset.status.mac_only", {}}},
      {"capture.snip", kMac, {Kind::kUnsupported, "preset.status.windows_only", {}}},
      {"tracewhirl.floater_show", 7, {Kind::kUnsupported, "preset.status.windows_only", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_THAT(expand_preset(c.id, {}, c.platform, kEnglish), IsErr(Eq(c.want)));
  }
  // Availability is decided before parameters are looked at.
  EXPECT_THAT(expand_preset("capture.ocr", params({{"engine", num(1)}}), kMac, kEnglish),
              IsErr(Eq(PresetStatus{Kind::kUnsupported, "preset.status.windows_only", {}})));
}

struct NativeCase {
  std::string_view id;
  PresetParams given;
  NativeAction want;
};

TEST(ExpandPreset, GivesBuiltInHandlers) {
  const std::vector<NativeCase> cases = {
      {"text.type", params({{"text", "x"}}), native(H::kTypeText, 0, 0, 150, "x")},
      {"text.type", params({{"text", "   "}}), native(H::kTypeText, 0, 0, 150, "   ")},
      {"text.type", params({{"text", "x"}, {"method", "type"}, {"paste_delay_ms", "10"}}),
       native(H::kTypeText, 1, 0, 150, "x")},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", " 200 "}}),
       native(H::kTypeText, 0, 0, 200, "x")},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "+200"}}),
       native(H::kTypeText, 0, 0, 200, "x")},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "5000"}}),
       native(H::kTypeText, 0, 0, 5000, "x")},
      {"text.datetime", {}, native(H::kTypeDateTime, 0, 0, 150, "YYYY-MM-DD")},
      {"text.datetime", params({{"format", "date_local"}}),
       native(H::kTypeDateTime, 0, 0, 150, "YYYY年MM月DD日")},
      {"text.datetime", params({{"format", "date_us"}, {"method", "type"}}),
       native(H::kTypeDateTime, 1, 0, 150, "MM/DD/YYYY")},
      {"text.datetime", params({{"format", "time"}, {"custom_format", "'YYYY"}}),
       native(H::kTypeDateTime, 0, 0, 150, "HH:mm")},
      {"text.datetime", params({{"format", "datetime"}}),
       native(H::kTypeDateTime, 0, 0, 150, "YYYY-MM-DD HH:mm")},
      {"text.datetime", params({{"format", "custom"}, {"custom_format", "'at' HH"}}),
       native(H::kTypeDateTime, 0, 0, 150, "'at' HH")},
      {"text.datetime", params({{"format", "custom"}}),
       native(H::kTypeDateTime, 0, 0, 150, "YYYY-MM-DD")},
      {"text.copy_plain", {}, native(H::kCopyPlain, 0)},
      {"window.snap_right", {}, native(H::kWindowLayout, 1)},
      {"window.restore", {}, native(H::kWindowLayout, 6)},
      {"system.sleep", {}, native(H::kSleep, 0)},
      {"fun.snow", {}, native(H::kScreenEffect, 6)},
      {"tracewhirl.cheatsheet", {}, native(H::kCheatSheet, 0)},
      {"tracewhirl.floater_toggle", {}, native(H::kFloater, 2)},
      {"media.set_volume", {}, native(H::kSetVolume, 50)},
      {"media.set_volume", params({{"level", "0"}}), native(H::kSetVolume, 0)},
      {"display.contrast_up", {}, native(H::kContrast, 10)},
      {"display.contrast_down", params({{"step", "80"}}), native(H::kContrast, -50)},
      {"display.contrast_down", params({{"step", "100"}}), native(H::kContrast, -50)},
      {"media.app_volume_up", {}, native(H::kAppVolume, 0, 10)},
      {"media.app_volume_down", params({{"step", "70"}}), native(H::kAppVolume, 0, -50)},
      {"media.app_set_volume", params({{"level", "30"}}), native(H::kAppVolume, 1, 30)},
      {"media.app_mute", params({{"target", "chosen_app"}, {"app", " vlc.exe "}}),
       native(H::kAppVolume, 2, 50, 0, "vlc.exe")},
      // The application applies only to a chosen one.
      {"media.app_mute", params({{"app", "   "}}), native(H::kAppVolume, 2, 50)},
      {"media.mic_volume_down", {}, native(H::kMicVolume, 0, -10)},
      {"media.mic_set_volume", {}, native(H::kMicVolume, 1, 50)},
      {"media.mic_mute", {}, native(H::kMicVolume, 2, 50)},
      {"media.mic_mute", params({{"restore", "100"}}), native(H::kMicVolume, 2, 100)},
      {"capture.snip", {}, native(H::kSnip, 0)},
      {"capture.snip", params({{"selection", "snip_gesture_copy"}, {"folder", " D:\\shots "}}),
       native(H::kSnip, 2, 0, 0, "D:\\shots")},
      {"capture.snip", params({{"folder", "  "}}), native(H::kSnip, 0)},
      {"capture.ocr", {}, native(H::kOcr, 0, 2)},
      {"capture.ocr", params({{"engine", "ocr_wechat"}, {"selection", "snip_manual"}}),
       native(H::kOcr, 2, 0)},
      {"capture.ocr", params({{"engine", "ocr_system"}, {"selection", "snip_gesture"}}),
       native(H::kOcr, 1, 1)},
  };
  for (const NativeCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_THAT(expand_preset(c.id, c.given, kWindows, kEnglish), gives_native(c.want));
  }
}

struct InvalidCase {
  std::string_view id;
  PresetParams given;
  std::string_view name;
};

TEST(ExpandPreset, NamesTheFirstInvalidParameter) {
  const std::vector<InvalidCase> cases = {
      {"text.type", {}, "text"},
      {"text.type", params({{"text", ""}}), "text"},
      {"text.type", params({{"text", std::string("a\0b", 3)}}), "text"},
      {"text.type", params({{"text", num(5)}}), "text"},
      {"text.type", params({{"text", "x"}, {"method", " type"}}), "method"},
      {"text.type", params({{"text", "x"}, {"method", "Type"}}), "method"},
      {"text.type", params({{"text", "x"}, {"method", "paste"}, {"paste_delay_ms", "10"}}),
       "paste_delay_ms"},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "5001"}}), "paste_delay_ms"},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "+"}}), "paste_delay_ms"},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "-5"}}), "paste_delay_ms"},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "   "}}), "paste_delay_ms"},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", "99999999999999999999"}}),
       "paste_delay_ms"},
      {"text.type", params({{"text", "x"}, {"paste_delay_ms", num(150)}}), "paste_delay_ms"},
      // The first failure in descriptor order wins.
      {"text.type", params({{"method", "fast"}, {"paste_delay_ms", "1"}}), "method"},
      {"text.datetime", params({{"format", "custom"}, {"custom_format", "'YYYY"}}),
       "custom_format"},
      {"text.datetime", params({{"format", "custom"}, {"custom_format", " "}}), "custom_format"},
      {"text.datetime", params({{"format", "iso"}}), "format"},
      {"text.search", params({{"engine", "Bing"}}), "engine"},
      {"text.search", params({{"engine", "custom"}, {"url", "https://s.example/?q="}}), "url"},
      {"text.search",
       params({{"engine", "custom"}, {"url", "ftp://s.example/?q=%TW_SELECTED_TEXT%"}}), "url"},
      {"text.search", params({{"engine", "custom"}, {"url", ""}}), "url"},
      {"text.translate", params({{"target_language", "xx"}}), "target_language"},
      {"text.translate", params({{"service", "yandex"}}), "service"},
      {"media.volume_up", params({{"step", "51"}}), "step"},
      {"media.volume_up", params({{"step", "0"}}), "step"},
      {"media.volume_up", params({{"step", "2.5"}}), "step"},
      {"display.brightness_down", params({{"step", true}}), "step"},
      {"display.contrast_up", params({{"step", "300"}}), "step"},
      {"media.set_volume", params({{"level", "101"}}), "level"},
      {"media.mic_mute", params({{"restore", "0"}}), "restore"},
      {"media.app_mute", params({{"target", "chosen_app"}, {"app", "  "}}), "app"},
      {"media.app_mute", params({{"target", "chosen_app"}}), "app"},
      {"media.app_volume_up", params({{"target", "other_app"}}), "target"},
      {"capture.snip", params({{"selection", "ocr_gesture"}}), "selection"},
      {"capture.snip", params({{"folder", std::string("D:\\\0x", 4)}}), "folder"},
      {"capture.ocr", params({{"selection", "snip_gesture_copy"}}), "selection"},
      {"open.website", params({{"url", " "}}), "url"},
      {"open.folder", {}, "path"},
      {"open.folder", params({{"path", "C:\\a\"b"}}), "path"},
      {"open.app", {}, "app"},
      {"open.app", params({{"app", "x.exe"}, {"elevate", "yes"}}), "elevate"},
      {"open.app", params({{"app", "x.exe"}, {"elevate", true}}), "elevate"},
  };
  for (const InvalidCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::string(c.name));
    EXPECT_THAT(expand_preset(c.id, c.given, kWindows, kEnglish), IsErr(Eq(invalid(c.name))));
  }
  // A quote is fine in a macOS path, which is quoted differently.
  EXPECT_THAT(expand_preset("open.folder", params({{"path", "/a\"b"}}), kMac, kEnglish), IsOk());
}

TEST(ExpandPreset, SearchesWithTheEngineOfTheLanguage) {
  EXPECT_THAT(expand_preset("text.search", {}, kWindows, kZhCn),
              gives_action(url("https://www.baidu.com/s?wd=%TW_SELECTED_TEXT%")));
  EXPECT_THAT(expand_preset("text.search", {}, kWindows, kEnglish),
              gives_action(url("https://www.google.com/search?q=%TW_SELECTED_TEXT%")));
  EXPECT_THAT(expand_preset("text.search", {}, kWindows, 12),
              gives_action(url("https://www.baidu.com/s?wd=%TW_SELECTED_TEXT%")));
  EXPECT_THAT(expand_preset("text.search", params({{"engine", "bing"}}), kMac, kZhCn),
              gives_action(url("https://www.bing.com/search?q=%TW_SELECTED_TEXT%")));
  EXPECT_THAT(expand_preset("text.search", params({{"engine", "duckduckgo"}}), kWindows, kZhTw),
              gives_action(url("https://duckduckgo.com/?q=%TW_SELECTED_TEXT%")));
  // The default of a custom address is the Google page.
  EXPECT_THAT(expand_preset("text.search", params({{"engine", "custom"}}), kWindows, kZhCn),
              gives_action(url("https://www.google.com/search?q=%TW_SELECTED_TEXT%")));
  EXPECT_THAT(
      expand_preset("text.search",
                    params({{"engine", "custom"}, {"url", "http://s.example/%TW_SELECTED_TEXT%"}}),
                    kWindows, kZhCn),
      gives_action(url("http://s.example/%TW_SELECTED_TEXT%")));
}

TEST(ExpandPreset, TranslatesIntoTheServicesLanguageCodes) {
  struct Case {
    std::string_view service;
    std::string_view target;
    std::uint8_t language;
    std::string want;
  };
  const std::string sel = "%TW_SELECTED_TEXT%";
  const std::vector<Case> cases = {
      {"google", "ui", kZhCn,
       "https://translate.google.com/?sl=auto&tl=zh-CN&text=" + sel + "&op=translate"},
      {"google", "ui", kZhTw,
       "https://translate.google.com/?sl=auto&tl=zh-TW&text=" + sel + "&op=translate"},
      {"google", "ja-JP", kEnglish,
       "https://translate.google.com/?sl=auto&tl=ja&text=" + sel + "&op=translate"},
      {"google", "ui", kPseudo,
       "https://translate.google.com/?sl=auto&tl=en&text=" + sel + "&op=translate"},
      {"bing", "ui", kZhTw,
       "https://www.bing.com/translator?from=auto-detect&to=zh-Hant&text=" + sel},
      {"bing", "zh-CN", kEnglish,
       "https://www.bing.com/translator?from=auto-detect&to=zh-Hans&text=" + sel},
      {"bing", "pt-BR", kZhCn,
       "https://www.bing.com/translator?from=auto-detect&to=pt&text=" + sel},
      {"deepl", "ja-JP", kZhCn, "https://www.deepl.com/translator#auto/ja/" + sel},
      {"deepl", "ui", kZhCn, "https://www.deepl.com/translator#auto/zh/" + sel},
      {"deepl", "zh-TW", kEnglish, "https://www.deepl.com/translator#auto/zh-Hant/" + sel},
      {"deepl", "ui", 10, "https://www.deepl.com/translator#auto/ko/" + sel},
      {"deepl", "ui", 200, "https://www.deepl.com/translator#auto/zh/" + sel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.service) + " " + std::string(c.target));
    EXPECT_THAT(expand_preset("text.translate",
                              params({{"service", json::Value(c.service)},
                                      {"target_language", json::Value(c.target)}}),
                              kWindows, c.language),
                gives_action(url(c.want)));
  }
  // Without parameters: Google into the interface language.
  EXPECT_THAT(expand_preset("text.translate", {}, kWindows, 6),
              gives_action(url("https://translate.google.com/?sl=auto&tl=ja&text=" + sel +
                               "&op=translate")));
}

TEST(ValidatePresetParams, ChecksOnlyGivenParametersThatApply) {
  const PresetEntry& type = *find_preset("text.type");
  EXPECT_THAT(validate_preset_params(type, {}), IsOk());
  // paste_delay_ms applies only to pasting; a number is never a value.
  EXPECT_THAT(
      validate_preset_params(type, params({{"method", "type"}, {"paste_delay_ms", num(5)}})),
      IsOk());
  EXPECT_THAT(validate_preset_params(type, params({{"paste_delay_ms", num(5)}})),
              IsErr(Eq(invalid("paste_delay_ms"))));
  EXPECT_THAT(validate_preset_params(type, params({{"method", "TYPE"}})),
              IsErr(Eq(invalid("method"))));
  EXPECT_THAT(validate_preset_params(type, params({{"unknown", num(1)}})), IsOk());
  // Integers and texts are read by expansion, not checked here.
  EXPECT_THAT(validate_preset_params(type, params({{"paste_delay_ms", "lots"}})), IsOk());
  const PresetEntry& search = *find_preset("text.search");
  // The English default engine is google, so a url does not apply.
  EXPECT_THAT(validate_preset_params(search, params({{"url", num(1)}})), IsOk());
  EXPECT_THAT(validate_preset_params(search, params({{"engine", "custom"}, {"url", num(1)}})),
              IsErr(Eq(invalid("url"))));
  const PresetEntry& app = *find_preset("open.app");
  EXPECT_THAT(validate_preset_params(app, params({{"elevate", "false"}})), IsOk());
  EXPECT_THAT(validate_preset_params(app, params({{"elevate", "False"}})),
              IsErr(Eq(invalid("elevate"))));
}

TEST(BuildParamDefaults, GivesEveryParameterItsDefaultText) {
  const auto search = find_preset("text.search")->params;
  EXPECT_EQ(build_param_defaults(search, kZhCn),
            params({{"engine", "baidu"}, {"url", json::Value(kGoogleSearchTemplate)}}));
  EXPECT_EQ(build_param_defaults(search, kZhTw),
            params({{"engine", "google"}, {"url", json::Value(kGoogleSearchTemplate)}}));
  EXPECT_EQ(build_param_defaults(find_preset("text.type")->params, kEnglish),
            params({{"text", ""}, {"method", "paste"}, {"paste_delay_ms", "150"}}));
  EXPECT_EQ(build_param_defaults(find_preset("open.app")->params, kEnglish),
            params({{"app", ""}, {"elevate", "false"}}));
  EXPECT_EQ(build_param_defaults(find_preset("open.website")->params, kEnglish),
            params({{"url", json::Value(kHomePage)}}));
  EXPECT_TRUE(build_param_defaults(find_preset("browser.back")->params, kEnglish).empty());
}

TEST(ExpandToAction, GivesOnlyConcreteActions) {
  EXPECT_EQ(expand_to_action("edit.cut", {}, kWindows, kEnglish), keys("^x"));
  EXPECT_EQ(expand_to_action("fun.snow", {}, kWindows, kEnglish), std::nullopt);
  EXPECT_EQ(expand_to_action("app.hide", {}, kWindows, kEnglish), std::nullopt);
  EXPECT_EQ(expand_to_action("nope", {}, kWindows, kEnglish), std::nullopt);
}

}  // namespace
}  // namespace tw::presets
