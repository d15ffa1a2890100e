#include "engine/actions/preset_status.h"

#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/config/i18n/translate.h"
#include "core/shell/notice/notice_queue.h"
#include "support/log_capture.h"

namespace tw::engine {
namespace {

using presets::PresetStatus;
using Kind = PresetStatus::Kind;
using ::testing::HasSubstr;

// What one call left behind; an empty `notice` means that nothing was shown.
struct Shown {
  std::string log;
  std::optional<Notice> notice;
};

// Runs `body` with standard output (where the log goes before it is
// opened) captured and the notice queue emptied first.
template <typename Body>
Shown capture(Body&& body) {
  (void)notice_queue().take_newest();
  tw::testing::LogCapture cap;
  body();
  Shown shown;
  shown.log = cap.take();
  // With the queue emptied beforehand, a notice found here was put there by `body`.
  shown.notice = notice_queue().take_newest();
  return shown;
}

// Falls back to the key itself, which lets a case use a key that has no translation.
std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

// An expander that ignores its arguments and fails with `status`. The status is captured by value
// because the lambda outlives this call.
PresetExpander failing_with(PresetStatus status) {
  return [status](std::string_view, const presets::PresetParams&, std::uint8_t,
                  std::uint8_t) -> std::expected<presets::Expansion, PresetStatus> {
    return std::unexpected(status);
  };
}

config::Action newer(std::string_view json_text) {
  return config::Unrecognized{json::parse(json_text).value()};
}

TEST(ResolvePresetAction, SkipsAPresetThatDoesNotExpand) {
  struct Case {
    PresetStatus status;
    std::string_view debug;
    std::string_view key;
  };
  // An empty key in the status means that the kind's own key is expected in the notice: kUnknownId
  // gives preset.status.unknown. A status with a key shows that one, as kPending does with
  // no.such.key. The debug text names the key only for kinds that carry one.
  const Case cases[] = {
      {{Kind::kUnknownId, "", ""}, "UnknownId", "preset.status.unknown"},
      {{Kind::kUnsupported, "preset.status.mac_only", ""},
       "Unsupported(\"preset.status.mac_only\")",
       "preset.status.mac_only"},
      {{Kind::kPending, "no.such.key", ""}, "Pending(\"no.such.key\")", "no.such.key"},
      {{Kind::kNativeOnly, "", ""}, "NativeOnly", "preset.status.native_only"},
      {{Kind::kInvalidParam, presets::kInvalidParamKey, "step"},
       "InvalidParam { name: \"step\", reason_key: \"preset.status.invalid_param\" }",
       "preset.status.invalid_param"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debug);
    EXPECT_EQ(preset_status_debug(c.status), c.debug);
    std::optional<presets::Expansion> resolved;
    const Shown shown = capture([&] {
      resolved = resolve_preset_action(config::Preset{"p.x", {}}, 0, failing_with(c.status));
    });
    EXPECT_FALSE(resolved.has_value());
    EXPECT_THAT(shown.log, HasSubstr(fmt::format("跳过预置动作 p.x: {}\n", c.debug)));
    ASSERT_TRUE(shown.notice.has_value());
    EXPECT_EQ(shown.notice->text, text_of(c.key));
    EXPECT_EQ(shown.notice->duration(), std::chrono::milliseconds(1600));
  }
  // A key with no translation is shown as itself.
  EXPECT_EQ(text_of("no.such.key"), "no.such.key");
}

TEST(ResolvePresetAction, ExpandsThroughTheCatalogForWindows) {
  const config::Action action = config::Preset{"fun.snow", {}};
  const auto resolved = resolve_preset_action(action, 0);
  ASSERT_TRUE(resolved.has_value());
  // Both sides expand with zeros for the last two arguments, so equal results show that the
  // default expander adds nothing of its own.
  EXPECT_EQ(*resolved, *presets::expand_preset("fun.snow", {}, 0, 0));

  const Shown unknown = capture([] { (void)resolve_preset_action(config::Preset{"nope", {}}, 0); });
  EXPECT_THAT(unknown.log, HasSubstr("跳过预置动作 nope: UnknownId"));
  ASSERT_TRUE(unknown.notice.has_value());
  EXPECT_EQ(unknown.notice->text, text_of("preset.status.unknown"));
}

TEST(ResolvePresetAction, SkipsNewerActionsNamingTheirTypeAndId) {
  struct Case {
    std::string_view raw;
    std::string_view line;
  };
  // A question mark replaces whatever can't be read as text: a missing id, the number 7 as an id,
  // or both fields when the action is an array and not an object.
  const Case cases[] = {
      {R"({"id":"x1","type":"future_kind"})", "type=future_kind, id=x1"},
      {R"({"type":"future_kind"})", "type=future_kind, id=?"},
      {R"({"id":7,"type":"future_kind"})", "type=future_kind, id=?"},
      {R"(["future_kind"])", "type=?, id=?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    std::optional<presets::Expansion> resolved;
    const Shown shown = capture([&] { resolved = resolve_preset_action(newer(c.raw), 0); });
    EXPECT_FALSE(resolved.has_value());
    EXPECT_THAT(shown.log, HasSubstr(fmt::format("跳过较新版本的动作: {}\n", c.line)));
    ASSERT_TRUE(shown.notice.has_value());
    EXPECT_EQ(shown.notice->text, text_of("preset.status.unknown"));
    EXPECT_EQ(shown.notice->duration(), std::chrono::milliseconds(1600));
  }
}

// An action that is no preset comes back as an expansion holding just itself, with neither a log
// line nor a notice.
TEST(ResolvePresetAction, PassesOtherActionsUnchanged) {
  const config::Action action = config::OpenUrl{"https://example.org/", std::nullopt};
  const Shown shown =
      capture([&] { EXPECT_EQ(resolve_preset_action(action, 0), presets::Expansion{action}); });
  EXPECT_EQ(shown.log, "");
  EXPECT_FALSE(shown.notice.has_value());
}

TEST(OneLine, JoinsLinesWithSpaces) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // A line end between two lines becomes one space and a final one disappears. An empty line still
  // counts, so "a\n\nb" gets two spaces. CR goes only together with LF; alone it stays.
  const Case cases[] = {{"a\nb\n", "a b"}, {"a\r\nb", "a b"}, {"a\n\nb", "a  b"},
                        {"a\rb", "a\rb"},  {"", ""},          {"\n", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(one_line(c.in), c.out);
  }
}

TEST(ReportPresetFailure, LogsAndShowsTheErrorOnOneLine) {
  // The log and the notice get the same joined text: "a\r\nb\n" becomes "a b" in both. This notice
  // stays for 2400 ms, against 1600 ms for a skipped preset.
  const Shown shown = capture([] { report_preset_failure("media.set_volume", "a\r\nb\n"); });
  EXPECT_THAT(shown.log, HasSubstr("预置动作 media.set_volume 执行失败: a b\n"));
  ASSERT_TRUE(shown.notice.has_value());
  EXPECT_EQ(shown.notice->text, i18n::translate("preset.status.failed", {{"error", "a b"}}));
  EXPECT_EQ(shown.notice->duration(), std::chrono::milliseconds(2400));
}

}  // namespace
}  // namespace tw::engine
