#include "core/action/vars/action_checks.h"

#include <gtest/gtest.h>

namespace tw::vars {
namespace {

using config::Action;

// Stands in for the preset catalog: knows two presets, records its calls.
struct FakeExpander {
  struct Call {
    std::string id;
    std::uint8_t platform;
    std::uint8_t language;
  };
  std::vector<Call> calls;

  PresetExpander bind() {
    return [this](std::string_view id, const decltype(config::Preset::params)&,
                  std::uint8_t platform, std::uint8_t language) -> std::optional<Action> {
      calls.push_back({std::string(id), platform, language});
      if (id == "edit.cut") return config::KeySequence{platform == 0 ? "^x" : "#x"};
      if (id == "text.search") {
        return config::OpenUrl{"https://s.example/?q=%TW_SELECTED_TEXT%", std::nullopt};
      }
      if (id == "preset.loop") return config::Preset{"preset.loop", {}};
      return std::nullopt;  // a built-in handler or a status
    };
  }
};

Action preset(std::string id) {
  return config::Preset{std::move(id), {}};
}

TEST(UsesSelectedText, LooksAtTheFieldsThatTakeVariables) {
  config::LaunchApp in_exe{.exe = "%TW_SELECTED_TEXT%"};
  config::LaunchApp in_args{.exe = "app.exe", .args = "/open \"%TW_SELECTED_TEXT%\""};
  config::LaunchApp neither{.exe = "app.exe", .args = "%TW_CLIPBOARD_TEXT%"};
  struct Case {
    const char* what;
    Action action;
    bool uses;
  };
  const Case cases[] = {
      {"shell", config::Shell{"echo %TW_SELECTED_TEXT%"}, true},
      {"shell without", config::Shell{"echo %TW_SELECTED%"}, false},
      {"url", config::OpenUrl{"https://x/?q=%TW_SELECTED_TEXT%", std::nullopt}, true},
      {"url in browser only", config::OpenUrl{"https://x/", "%TW_SELECTED_TEXT%"}, false},
      {"exe", in_exe, true},
      {"args", in_args, true},
      {"neither", neither, false},
      {"key sequence", config::KeySequence{"%TW_SELECTED_TEXT%"}, false},
      {"lua", config::Lua{"-- %TW_SELECTED_TEXT%"}, false},
      {"menu", config::Menu{1, {{"a", config::Shell{"%TW_SELECTED_TEXT%"}}}}, false},
      {"search preset", preset("text.search"), true},
      {"cut preset", preset("edit.cut"), false},
      {"native preset", preset("capture.snip"), false},
      {"preset expanding to a preset", preset("preset.loop"), false},
  };
  FakeExpander fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(uses_selected_text(c.action, 0, 2, fake.bind()), c.uses);
  }
  ASSERT_EQ(fake.calls.size(), 4u);  // presets only, each expanded once
  EXPECT_EQ(fake.calls[0].id, "text.search");
  EXPECT_EQ(fake.calls[0].language, 2);
}

TEST(ClassifyClipboardAction, MatchesTheCopyAndCutShortcuts) {
  struct Case {
    const char* keys;
    std::uint8_t platform;
    ClipboardIntent intent;
  };
  const Case cases[] = {
      {"^c", 0, ClipboardIntent::kCopy},   {"^C", 0, ClipboardIntent::kCopy},
      {"^X", 0, ClipboardIntent::kCut},    {"^c ", 0, ClipboardIntent::kOther},
      {" ^c", 0, ClipboardIntent::kOther}, {"^{c}", 0, ClipboardIntent::kOther},
      {"#x", 0, ClipboardIntent::kOther},  {"#x", 1, ClipboardIntent::kCut},
      {"#C", 1, ClipboardIntent::kCopy},   {"^c", 1, ClipboardIntent::kOther},
  };
  FakeExpander fake;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " on " + std::to_string(c.platform));
    EXPECT_EQ(classify_clipboard_action(config::KeySequence{c.keys}, c.platform, 0, fake.bind()),
              c.intent);
  }
  EXPECT_EQ(classify_clipboard_action(preset("edit.cut"), 0, 0, fake.bind()),
            ClipboardIntent::kCut);
  EXPECT_EQ(classify_clipboard_action(preset("edit.cut"), 1, 0, fake.bind()),
            ClipboardIntent::kCut);
  EXPECT_EQ(classify_clipboard_action(preset("capture.snip"), 0, 0, fake.bind()),
            ClipboardIntent::kOther);
  EXPECT_EQ(classify_clipboard_action(config::Shell{"^c"}, 0, 0, fake.bind()),
            ClipboardIntent::kOther);
}

}  // namespace
}  // namespace tw::vars
