#include "core/native_action/identifiers.h"

#include <cstdint>
#include <string_view>
#include <variant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/presets/catalog.h"
#include "support/expected_matchers.h"

namespace tw {
namespace {

using presets::NativeAction;
using ::testing::Eq;
using tw::testing::ErrText;
using tw::testing::IsOkAnd;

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
      {{.kind = 13, .variant = -10}, "display.contrast_down"},
      {{.kind = 13, .variant = 0}, "display.contrast_up"},
      {{.kind = 14, .variant = 0, .flag = 0}, "media.app_volume_up"},
      {{.kind = 14, .variant = 0, .flag = -5}, "media.app_volume_down"},
      {{.kind = 14, .variant = 1, .flag = 40}, "media.app_set_volume"},
      {{.kind = 14, .variant = 2}, "media.app_mute"},
      {{.kind = 15, .variant = 0, .flag = -1}, "media.mic_volume_down"},
      {{.kind = 15, .variant = 0, .flag = 3}, "media.mic_volume_up"},
      {{.kind = 15, .variant = 1}, "media.mic_set_volume"},
      {{.kind = 15, .variant = 2}, "media.mic_mute"},
      {{.kind = 0, .variant = 0}, "window.snap_left"},
      {{.kind = 0, .variant = 6}, "window.restore"},
      {{.kind = 10, .variant = 2}, "tracewhirl.floater_toggle"},
      {{.kind = 11, .variant = 8}, "fun.meteors"},
      {{.kind = 5}, "system.sleep"},
      {{.kind = 17}, "capture.ocr"},
      // Records no expansion makes still get a name.
      {{.kind = 0, .variant = 7}, "native.unknown"},
      {{.kind = 11, .variant = -1}, "native.unknown"},
      {{.kind = 14, .variant = 3}, "native.unknown"},
      {{.kind = 18}, "native.unknown"},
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
  EXPECT_THAT(text_action_text({.kind = 1, .text = "hello 'x'"}, now), IsOkAnd(Eq("hello 'x'")));
  EXPECT_THAT(text_action_text({.kind = 2, .text = "YYYY-MM-DD HH:mm:ss"}, now),
              IsOkAnd(Eq("2025-03-07 09:05:02")));
  EXPECT_THAT(text_action_text({.kind = 2, .text = "'open"}, now),
              ErrText("Unclosed quote in date/time pattern"));
  EXPECT_THAT(text_action_text({.kind = 5}, now), ErrText("Not a text action"));
  EXPECT_THAT(text_action_text({.kind = 3, .text = "x"}, now), ErrText("Not a text action"));
}

}  // namespace
}  // namespace tw
