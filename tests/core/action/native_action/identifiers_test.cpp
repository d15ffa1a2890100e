#include "core/action/native_action/identifiers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/action/presets/catalog.h"
#include "support/expected_matchers.h"

namespace tw {
namespace {

using presets::NativeAction;
using H = presets::Handler;
using ::testing::Eq;
using tw::testing::ErrText;
using tw::testing::IsOkAnd;

NativeAction native(presets::Handler handler, std::int8_t variant = 0, std::int8_t flag = 0,
                    std::optional<std::string> text = std::nullopt) {
  NativeAction action;
  action.handler = handler;
  action.variant = variant;
  action.flag = flag;
  action.text = std::move(text);
  return action;
}

// Every built-in handler the Windows catalog expands to with its defaults
// carries the catalog entry's own id.
TEST(NativeActionId, MatchesTheCatalogIdOfEveryExpandedHandler) {
  int checked = 0;
  for (const presets::PresetEntry& entry : presets::preset_catalog()) {
    if (entry.windows.kind != presets::RealizationKind::kNative) continue;
    const auto expanded = presets::expand_preset(entry.id, {}, 0, 0);
    if (!expanded || !std::holds_alternative<NativeAction>(*expanded)) continue;
    SCOPED_TRACE(entry.id);
    EXPECT_EQ(native_action_id(std::get<NativeAction>(*expanded)), entry.id);
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

TEST(NativeActionId, NamesStepsBySignAndOptionsByIndex) {
  struct Case {
    NativeAction action;
    std::string_view id;
  };
  const Case cases[] = {
      {native(H::kContrast, -10), "display.contrast_down"},
      {native(H::kContrast), "display.contrast_up"},
      {native(H::kAppVolume), "media.app_volume_up"},
      {native(H::kAppVolume, 0, -5), "media.app_volume_down"},
      {native(H::kAppVolume, 1, 40), "media.app_set_volume"},
      {native(H::kAppVolume, 2), "media.app_mute"},
      {native(H::kMicVolume, 0, -1), "media.mic_volume_down"},
      {native(H::kMicVolume, 0, 3), "media.mic_volume_up"},
      {native(H::kMicVolume, 1), "media.mic_set_volume"},
      {native(H::kMicVolume, 2), "media.mic_mute"},
      {native(H::kWindowLayout), "window.snap_left"},
      {native(H::kWindowLayout, 6), "window.restore"},
      {native(H::kFloater, 2), "tracewhirl.floater_toggle"},
      {native(H::kScreenEffect, 8), "fun.meteors"},
      {native(H::kSleep), "system.sleep"},
      {native(H::kOcr), "capture.ocr"},
      // Records no expansion makes still get a name.
      {native(H::kWindowLayout, 7), "native.unknown"},
      {native(H::kScreenEffect, -1), "native.unknown"},
      {native(H::kAppVolume, 3), "native.unknown"},
      {native(static_cast<H>(18)), "native.unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(native_action_id(c.action), c.id);
  }
}

TEST(FunEffectFromId, ComparesExactly) {
  struct Case {
    std::string_view id;
    std::uint8_t effect;
  };
  const Case cases[] = {
      {"fun.fireworks", 0},     {"fun.money_rain", 3},   {"fun.snow", 6},
      {"fun.meteors", 8},       {"FUN.snow", kNoEffect}, {"fun.Snow", kNoEffect},
      {"fun.snow ", kNoEffect}, {"", kNoEffect},         {"text.type", kNoEffect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(fun_effect_from_id(c.id), c.effect);
  }
}

TEST(TextActionText, TypesTextAndFormatsTheDate) {
  const LocalDateTime now{2025, 3, 7, 9, 5, 2};
  EXPECT_THAT(text_action_text(native(H::kTypeText, 0, 0, "hello 'x'"), now),
              IsOkAnd(Eq("hello 'x'")));
  EXPECT_THAT(text_action_text(native(H::kTypeDateTime, 0, 0, "YYYY-MM-DD HH:mm:ss"), now),
              IsOkAnd(Eq("2025-03-07 09:05:02")));
  EXPECT_THAT(text_action_text(native(H::kTypeDateTime, 0, 0, "'open"), now),
              ErrText("Unclosed quote in date/time pattern"));
  EXPECT_THAT(text_action_text(native(H::kSleep), now), ErrText("Not a text action"));
  EXPECT_THAT(text_action_text(native(H::kCopyPlain, 0, 0, "x"), now),
              ErrText("Not a text action"));
}

}  // namespace
}  // namespace tw
