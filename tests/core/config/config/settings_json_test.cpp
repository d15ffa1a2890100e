#include "core/config/config/settings_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "support/expected_matchers.h"
#include "support/json_rewrite.h"

namespace tw::config {
namespace {

using ::tw::testing::IsOk;
using ::tw::testing::IsOkAnd;
using ::tw::testing::rewrite;

// What `{}` is written as: every always-written member at its default.
#define MIDDLE                                                                  \
  R"("drag_timeout_ms":500,"drag_timeout_hint":true,"min_stroke_px":30,)"       \
  R"j("pause_hotkey":"#({ESC})","pause_on_fullscreen":true,"show_tray":true,)j" \
  R"("update_check":true,"update_notify":true,"scribble_bomb":true,)"
#define TRAIL \
  R"("trail":{"show":true,"width":2.0,"border":1,"fade_out":true,"color_normal":"#00C2FFE0"})"
#define LABEL                                                                   \
  R"("label":{"show":true,"arrows":true,"font_size":24,"pos":0.25,"border":1,)" \
  R"("color_normal":"#FFFFFFE6","hold_ms":600})"
#define DEFAULT_SETTINGS "{" MIDDLE TRAIL "," LABEL "}"

struct Case {
  const char* text;
  const char* written;  // compact, or "error: " and the message
};

void check_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rewrite<Settings>(c.text), c.written);
  }
}

TEST(SettingsJson, EmptyObjectIsTheDefaultAndWritesOnlyAlwaysWrittenMembers) {
  EXPECT_THAT(json::read<Settings>("{}"), IsOkAnd(default_settings()));
  EXPECT_EQ(json::to_compact(default_settings()), DEFAULT_SETTINGS);
}

TEST(SettingsJson, LeavesOutDefaultsByTheirRules) {
  check_all({
      {R"({"long_press_ms":500,"language":"auto","theme":"system"})", DEFAULT_SETTINGS},
      {R"({"long_press_ms":501})",
       R"({"drag_timeout_ms":500,"drag_timeout_hint":true,"long_press_ms":501,"min_stroke_px":30,)"
       R"j("pause_hotkey":"#({ESC})","pause_on_fullscreen":true,"show_tray":true,)j"
       R"("update_check":true,"update_notify":true,"scribble_bomb":true,)" TRAIL "," LABEL "}"},
      // Only the exact four bytes "auto" are left out.
      {R"({"language":"AUTO"})", R"({"language":"AUTO",)" MIDDLE TRAIL "," LABEL "}"},
      {R"({"language":"auto "})", R"({"language":"auto ",)" MIDDLE TRAIL "," LABEL "}"},
      {R"({"theme":"dark"})", R"({"theme":"dark",)" MIDDLE TRAIL "," LABEL "}"},
      {R"({"theme":{"dark":null}})", R"({"theme":"dark",)" MIDDLE TRAIL "," LABEL "}"},
      {R"({"pause_hotkey":"","drag_timeout_ms":0,"scribble_bomb":false})",
       R"({"drag_timeout_ms":0,"drag_timeout_hint":true,"min_stroke_px":30,)"
       R"("pause_hotkey":"","pause_on_fullscreen":true,"show_tray":true,)"
       R"("update_check":true,"update_notify":true,"scribble_bomb":false,)" TRAIL "," LABEL "}"},
      {R"({"newer_member":{"a":[1,{"b":null}]}})", DEFAULT_SETTINGS},
      // An array form takes its members in order; the rest default.
      {R"([{}, "de-DE"])", R"({"language":"de-DE",)" MIDDLE TRAIL "," LABEL "}"},
  });
}

TEST(SettingsJson, RejectsBadMembers) {
  check_all({
      {R"({"theme":"Dark"})",
       "error: unknown variant `Dark`, expected one of `system`, `light`, `dark`"},
      {R"({"theme":null})", "error: invalid type: null, expected string or map"},
      {R"({"theme":{"dark":{}}})", "error: invalid type: map, expected unit variant"},
      {R"({"drag_timeout_ms":-1})", "error: invalid value: integer `-1`, expected u32"},
      {R"({"drag_timeout_ms":4294967296})",
       "error: invalid value: integer `4294967296`, expected u32"},
      {R"({"drag_timeout_ms":"500"})", "error: invalid type: string \"500\", expected u32"},
      {R"({"min_stroke_px":true})", "error: invalid type: boolean `true`, expected u32"},
      {R"({"show_tray":null})", "error: invalid type: null, expected a boolean"},
      {R"({"language":null})", "error: invalid type: null, expected a string"},
      {R"({"theme":"dark","theme":"light"})", "error: duplicate field `theme`"},
      {"null", "error: invalid type: null, expected struct Settings"},
      {R"({"trail":null})", "error: invalid type: null, expected struct Trail"},
      {R"({"label":3})", "error: invalid type: integer `3`, expected struct Label"},
      {R"({"webdav":"x"})", "error: invalid type: string \"x\", expected struct WebDav"},
      {R"({"trail":{"width":null}})", "error: invalid type: null, expected f64"},
      {R"({"label":{"font_size":2.5}})", "error: invalid type: floating point `2.5`, expected u32"},
      {R"([{},"auto","system",1,true,1,1,"",true,true,true,true,true,{},{},{},1])",
       "error: trailing characters"},
  });
}

TEST(TrailAndLabelJson, MembersDefaultOneByOneAndFloatsKeepAFraction) {
  EXPECT_EQ(rewrite<Trail>(R"({"show":false})"),
            R"({"show":false,"width":2.0,"border":1,"fade_out":true,"color_normal":"#00C2FFE0"})");
  EXPECT_EQ(rewrite<Trail>(R"({"width":3})"),
            R"({"show":true,"width":3.0,"border":1,"fade_out":true,"color_normal":"#00C2FFE0"})");
  EXPECT_EQ(rewrite<Trail>(R"([false,1.5])"),
            R"({"show":false,"width":1.5,"border":1,"fade_out":true,"color_normal":"#00C2FFE0"})");
  EXPECT_EQ(rewrite<Label>(R"({"pos":1,"hold_ms":0,"color_normal":"red"})"),
            R"({"show":true,"arrows":true,"font_size":24,"pos":1.0,"border":1,)"
            R"("color_normal":"red","hold_ms":0})");
  EXPECT_EQ(default_trail(), default_settings().trail);
  EXPECT_EQ(default_label(), default_settings().label);
}

TEST(WebDavJson, WrittenInFullUnlessEqualToTheDefault) {
  const char* full =
      R"({"enabled":true,"url":"https://dav.example.com/dav/","username":"","password":"",)"
      R"("path":"我的坚果云/tracewhirl-config.json"})";
  EXPECT_EQ(rewrite<WebDav>(R"({"enabled":true})"), full);

  auto s = json::read<Settings>(R"({"webdav":{"enabled":true}})");
  ASSERT_THAT(s, IsOk());
  EXPECT_EQ(json::to_compact(*s),
            std::string("{" MIDDLE TRAIL "," LABEL ",\"webdav\":") + full + "}");
  EXPECT_EQ(rewrite<Settings>(
                R"({"webdav":{"enabled":false,"url":"https://dav.example.com/dav/",)"
                R"("username":"","password":"","path":"我的坚果云/tracewhirl-config.json"}})"),
            DEFAULT_SETTINGS);
}

TEST(WebDavJson, IsDefaultComparesTheFiveSettingsByteForByte) {
  EXPECT_TRUE(webdav_is_default(default_webdav()));
  const struct {
    const char* name;
    void (*change)(WebDav&);
  } cases[] = {
      {"enabled", [](WebDav& w) { w.enabled = true; }},
      {"url", [](WebDav& w) { w.url += " "; }},
      {"username", [](WebDav& w) { w.username = "u"; }},
      {"password", [](WebDav& w) { w.password = "p"; }},
      {"path", [](WebDav& w) { w.path = "tracewhirl-config.json"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebDav w = default_webdav();
    c.change(w);
    EXPECT_FALSE(webdav_is_default(w));
  }
  WebDav sealed = default_webdav();
  sealed.sealed = SealedPassword{"tw-sealed:1:AAAA", ""};
  EXPECT_TRUE(webdav_is_default(sealed));
}

TEST(WebDavJson, ReadsASealedPasswordAsEmptyAndWritesTheTokenBack) {
  const char* text =
      R"({"enabled":false,"url":"https://dav.example.com/dav/","username":"",)"
      R"("password":"tw-sealed:1:c29tZXRoaW5nIHNlYWxlZCBlbHNld2hlcmUgaW4gdGhlIHRlc3Q=",)"
      R"("path":"我的坚果云/tracewhirl-config.json"})";
  auto w = json::read<WebDav>(text);
  ASSERT_THAT(w, IsOk());
  EXPECT_EQ(w->password, "");
  EXPECT_EQ(json::to_compact(*w), text);
  // Its settings are all default, yet the unopened token must not be dropped.
  auto s = json::read<Settings>(std::string(R"({"webdav":)") + text + "}");
  ASSERT_THAT(s, IsOk());
  EXPECT_EQ(json::to_compact(*s),
            std::string("{" MIDDLE TRAIL "," LABEL ",\"webdav\":") + text + "}");
}

TEST(WebDavJson, NeverWritesAClearPassword) {
  auto w = json::read<WebDav>(R"({"password":"hunter2"})");
  ASSERT_THAT(w, IsOk());
  EXPECT_EQ(w->password, "hunter2");
  EXPECT_EQ(json::to_compact(*w).find("hunter2"), std::string::npos);
}

}  // namespace
}  // namespace tw::config
