#include "core/action/presets/catalog.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/gesture/keyseq/key_sequence.h"

namespace tw::presets {
namespace {

std::set<std::string> manifest_keys() {
  std::ifstream manifest(TW_SOURCE_DIR "/src/core/config/i18n/keys.txt");
  std::set<std::string> keys;
  for (std::string line; std::getline(manifest, line);)
    keys.insert(line.substr(0, line.find('\t')));
  return keys;
}

// One catalog row as the Windows column of the catalog table gives it.
struct WindowsRow {
  std::string_view id;
  Realization windows;
};
constexpr WindowsRow keys(std::string_view id, std::string_view sequence) {
  return {id, {RealizationKind::kKeys, sequence}};
}
constexpr WindowsRow handler(std::string_view id, Handler h, std::uint8_t variant = 0) {
  return {id, {RealizationKind::kNative, "", static_cast<std::uint8_t>(h), variant}};
}
constexpr WindowsRow layout(std::string_view id, std::uint8_t variant) {
  return handler(id, Handler::kWindowLayout, variant);
}
constexpr WindowsRow window_op(std::string_view id, std::uint8_t op) {
  return {id, {RealizationKind::kWindowOp, "", op}};
}
constexpr WindowsRow system_key(std::string_view id, std::string_view name) {
  return {id, {RealizationKind::kSystemKey, name}};
}
constexpr WindowsRow plain(std::string_view id, RealizationKind kind,
                           std::string_view payload = "") {
  return {id, {kind, payload}};
}
constexpr WindowsRow mac_only(std::string_view id) {
  return plain(id, RealizationKind::kUnavailable, "preset.status.mac_only");
}

TEST(PresetCatalog, HoldsEveryEntryInOrderWithItsWindowsRealisation) {
  using K = RealizationKind;
  using H = Handler;
  const WindowsRow rows[] = {
      keys("browser.back", "%{LEFT}"),
      keys("browser.forward", "%{RIGHT}"),
      keys("browser.reload", "{F5}"),
      keys("browser.hard_reload", "^{F5}"),
      keys("browser.new_tab", "^t"),
      keys("browser.close_tab", "^w"),
      keys("browser.reopen_tab", "^+t"),
      keys("browser.prev_tab", "^+{TAB}"),
      keys("browser.next_tab", "^{TAB}"),
      keys("browser.new_window", "^n"),
      keys("browser.private_window", "^+n"),
      keys("browser.address_bar", "^l"),
      keys("browser.find", "^f"),
      keys("browser.bookmark", "^d"),
      keys("view.zoom_in", "^="),
      keys("view.zoom_out", "^-"),
      keys("view.zoom_reset", "^0"),
      keys("view.top", "^{HOME}"),
      keys("view.bottom", "^{END}"),
      keys("view.page_up", "{PGUP}"),
      keys("view.page_down", "{PGDN}"),
      keys("edit.copy", "^c"),
      keys("edit.cut", "^x"),
      keys("edit.paste", "^v"),
      keys("edit.paste_enter", "^v{ENTER}"),
      keys("edit.paste_plain", "^+v"),
      keys("edit.select_all", "^a"),
      keys("edit.undo", "^z"),
      keys("edit.redo", "^y"),
      keys("edit.save", "^s"),
      keys("key.enter", "{ENTER}"),
      keys("key.backspace", "{BACKSPACE}"),
      keys("key.delete", "{DELETE}"),
      keys("key.escape", "{ESC}"),
      keys("view.fullscreen", "{F11}"),
      handler("text.type", H::kTypeText),
      handler("text.datetime", H::kTypeDateTime),
      plain("text.search", K::kSearch),
      plain("text.translate", K::kTranslate),
      plain("text.open_selected_url", K::kSelectedUrl),
      handler("text.copy_plain", H::kCopyPlain),
      window_op("window.minimize", 1),
      window_op("window.toggle_maximize", 0),
      window_op("window.close", 2),
      layout("window.maximize", 5),
      layout("window.restore", 6),
      keys("app.quit", "%{F4}"),
      plain("app.kill", K::kShell, "taskkill /F /PID %TW_PID%"),
      window_op("window.toggle_topmost", 3),
      layout("window.snap_left", 0),
      layout("window.snap_right", 1),
      layout("window.center", 2),
      layout("window.next_monitor", 3),
      layout("window.prev_monitor", 4),
      mac_only("app.hide"),
      keys("desktop.switch_app", "%{TAB}"),
      keys("desktop.task_view", "#{TAB}"),
      keys("desktop.show", "#d"),
      keys("desktop.prev", "^#{LEFT}"),
      keys("desktop.next", "^#{RIGHT}"),
      keys("desktop.launcher", "^{ESC}"),
      keys("desktop.files", "#e"),
      keys("capture.region", "#+s"),
      keys("capture.screen", "#{PRTSC}"),
      plain("capture.tool", K::kLaunch, R"(%SystemRoot%\System32\SnippingTool.exe)"),
      handler("capture.snip", H::kSnip),
      handler("capture.ocr", H::kOcr),
      keys("desktop.clipboard_history", "#v"),
      keys("desktop.emoji", "#."),
      keys("desktop.notifications", "#n"),
      keys("system.lock", "#l"),
      keys("system.task_manager", "^+{ESC}"),
      mac_only("system.force_quit_dialog"),
      keys("system.settings", "#i"),
      plain("system.calculator", K::kLaunch, R"(%SystemRoot%\System32\calc.exe)"),
      handler("system.display_off", H::kDisplayOff),
      handler("system.sleep", H::kSleep),
      system_key("media.play_pause", "PLAY_PAUSE"),
      system_key("media.previous", "PREVIOUS"),
      system_key("media.next", "NEXT"),
      system_key("media.volume_up", "VOLUME_UP"),
      system_key("media.volume_down", "VOLUME_DOWN"),
      system_key("media.mute", "MUTE"),
      handler("media.set_volume", H::kSetVolume),
      system_key("display.brightness_up", "BRIGHTNESS_UP"),
      system_key("display.brightness_down", "BRIGHTNESS_DOWN"),
      handler("display.contrast_up", H::kContrast, 1),
      handler("display.contrast_down", H::kContrast, 0),
      handler("media.app_volume_up", H::kAppVolume, 0),
      handler("media.app_volume_down", H::kAppVolume, 1),
      handler("media.app_set_volume", H::kAppVolume, 2),
      handler("media.app_mute", H::kAppVolume, 3),
      handler("media.mic_volume_up", H::kMicVolume, 0),
      handler("media.mic_volume_down", H::kMicVolume, 1),
      handler("media.mic_set_volume", H::kMicVolume, 2),
      handler("media.mic_mute", H::kMicVolume, 3),
      plain("open.website", K::kWebsite),
      plain("open.folder", K::kOpenPath),
      plain("open.file", K::kOpenPath),
      plain("open.app", K::kApp),
      handler("fun.fireworks", H::kScreenEffect, 0),
      handler("fun.confetti", H::kScreenEffect, 1),
      handler("fun.bomb", H::kScreenEffect, 2),
      handler("fun.money_rain", H::kScreenEffect, 3),
      handler("fun.hearts", H::kScreenEffect, 4),
      handler("fun.black_hole", H::kScreenEffect, 5),
      handler("fun.snow", H::kScreenEffect, 6),
      handler("fun.crack", H::kScreenEffect, 7),
      handler("fun.meteors", H::kScreenEffect, 8),
      handler("tracewhirl.toggle_pause", H::kTogglePause),
      handler("tracewhirl.settings", H::kSettings),
      handler("tracewhirl.cheatsheet", H::kCheatSheet),
      handler("tracewhirl.disable_here", H::kDisableHere),
      handler("tracewhirl.floater_toggle", H::kFloater, 2),
      handler("tracewhirl.floater_show", H::kFloater, 0),
      handler("tracewhirl.floater_hide", H::kFloater, 1),
  };
  const auto catalog = preset_catalog();
  ASSERT_EQ(std::size(rows), kPresetCount);
  ASSERT_EQ(catalog.size(), kPresetCount);
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < kPresetCount; ++i) {
    const PresetEntry& entry = catalog[i];
    const Realization& want = rows[i].windows;
    SCOPED_TRACE(std::to_string(i) + " " + std::string(rows[i].id));
    EXPECT_EQ(entry.id, rows[i].id);
    EXPECT_EQ(entry.windows.kind, want.kind);
    EXPECT_EQ(entry.windows.payload, want.payload);
    EXPECT_EQ(entry.windows.number, want.number);
    EXPECT_EQ(entry.windows.variant, want.variant);
    EXPECT_TRUE(seen.insert(entry.id).second);
    EXPECT_EQ(find_preset(entry.id), &entry);
  }
}

TEST(PresetCatalog, FindsOnlyWholeIdsInTheirCase) {
  for (std::string_view absent :
       {"Browser.Back", "browser.back ", "browser", "", "fun.unknown", "zzz", "a"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(find_preset(absent), nullptr);
  }
}

// The manifest's preset.action.<id>.* families are exactly the catalog's ids,
// and every key an entry names is a translation key.
TEST(PresetCatalog, NamesOnlyKeysOfTheManifest) {
  const std::set<std::string> keys = manifest_keys();
  ASSERT_FALSE(keys.empty());
  std::set<std::string> ids_from_keys;
  constexpr std::string_view kPrefix = "preset.action.";
  for (const std::string& key : keys) {
    if (!key.starts_with(kPrefix)) continue;
    ids_from_keys.insert(key.substr(kPrefix.size(), key.rfind('.') - kPrefix.size()));
  }
  std::set<std::string> ids;
  for (const PresetEntry& entry : preset_catalog()) {
    SCOPED_TRACE(entry.id);
    ids.insert(std::string(entry.id));
    const std::string base = std::string(kPrefix) + std::string(entry.id);
    EXPECT_EQ(entry.name_key, base + ".name");
    EXPECT_EQ(entry.description_key, base + ".description");
    EXPECT_EQ(entry.aliases_key, base + ".aliases");
    std::vector<std::string_view> named = {entry.name_key, entry.description_key, entry.aliases_key,
                                           entry.native_only_key, category_key(entry.category)};
    if (entry.windows_note) named.push_back(*entry.windows_note);
    if (entry.macos_note) named.push_back(*entry.macos_note);
    for (const Realization* r : {&entry.windows, &entry.macos}) {
      if (r->kind == RealizationKind::kUnavailable) named.push_back(r->payload);
    }
    for (const ParamDescriptor& d : entry.params) {
      named.push_back(d.label_key);
      for (const Choice& c : d.choices) named.push_back(c.label_key);
    }
    for (std::string_view key : named) EXPECT_TRUE(keys.contains(std::string(key))) << key;
  }
  EXPECT_EQ(ids_from_keys, ids);
}

TEST(PresetCatalog, FilesEachEntryUnderItsPrefixCategory) {
  struct Rule {
    std::string_view prefix;
    Category category;
  };
  // Longer prefixes first: view.zoom_ is browser, the other view.* edit.
  const Rule rules[] = {
      {"view.zoom_", Category::kBrowser}, {"browser.", Category::kBrowser},
      {"view.", Category::kEdit},         {"edit.", Category::kEdit},
      {"key.", Category::kEdit},          {"text.", Category::kText},
      {"window.", Category::kWindow},     {"app.", Category::kWindow},
      {"desktop.", Category::kDesktop},   {"system.", Category::kDesktop},
      {"capture.", Category::kDesktop},   {"media.", Category::kMedia},
      {"display.", Category::kMedia},     {"open.", Category::kOpen},
      {"fun.", Category::kFun},           {"tracewhirl.", Category::kTracewhirl},
  };
  for (const PresetEntry& entry : preset_catalog()) {
    SCOPED_TRACE(entry.id);
    const Rule* rule = nullptr;
    for (const Rule& r : rules) {
      if (entry.id.starts_with(r.prefix)) {
        rule = &r;
        break;
      }
    }
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(entry.category, rule->category);
  }
  EXPECT_EQ(find_preset("view.zoom_in")->category, Category::kBrowser);
  EXPECT_EQ(find_preset("view.top")->category, Category::kEdit);
  EXPECT_EQ(find_preset("capture.snip")->category, Category::kDesktop);
  EXPECT_EQ(category_name(Category::kTracewhirl), "tracewhirl");
  EXPECT_EQ(category_key(Category::kDesktop), "preset.category.desktop");
}

// Ctrl becomes Command; where Windows holds both Ctrl and Win the one Command
// stays.
std::string mac_keys_of(std::string_view windows) {
  std::string out;
  for (char c : windows) {
    const char mapped = c == '^' ? '#' : c;
    if (mapped == '#' && !out.empty() && out.back() == '#') continue;
    out += mapped;
  }
  return out;
}

TEST(PresetCatalog, DerivesTheMacColumnFromTheWindowsOne) {
  for (const PresetEntry& entry : preset_catalog()) {
    SCOPED_TRACE(entry.id);
    const Realization& win = entry.windows;
    const Realization& mac = entry.macos;
    for (const Realization* r : {&win, &mac}) {
      if (r->kind == RealizationKind::kKeys) {
        EXPECT_TRUE(keyseq::parse_key_sequence(r->payload, false).has_value()) << r->payload;
      }
    }
    if (win.kind == RealizationKind::kUnavailable) {
      EXPECT_EQ(win.payload, "preset.status.mac_only");
      EXPECT_NE(mac.kind, RealizationKind::kUnavailable);
    } else if (mac.kind == RealizationKind::kUnavailable) {
      EXPECT_EQ(mac.payload, "preset.status.windows_only");
    } else if (win.kind == RealizationKind::kKeys) {
      EXPECT_EQ(mac.kind, RealizationKind::kKeys);
      EXPECT_EQ(mac.payload, mac_keys_of(win.payload));
    } else if (win.kind != RealizationKind::kLaunch && win.kind != RealizationKind::kShell) {
      EXPECT_EQ(mac.kind, win.kind);
      EXPECT_EQ(mac.number, win.number);
      EXPECT_EQ(mac.variant, win.variant);
    }
    EXPECT_EQ(entry.windows_plain,
              win.kind >= RealizationKind::kKeys && win.kind <= RealizationKind::kApp);
    EXPECT_EQ(entry.macos_plain,
              mac.kind >= RealizationKind::kKeys && mac.kind <= RealizationKind::kApp);
    EXPECT_EQ(entry.native_only_key, "preset.status.native_only");
  }
  const PresetEntry& kill = *find_preset("app.kill");
  EXPECT_EQ(kill.windows.payload, "taskkill /F /PID %TW_PID%");
  EXPECT_EQ(kill.macos.payload, "/bin/kill -9 %TW_PID%");
  EXPECT_EQ(find_preset("system.calculator")->macos.payload, "com.apple.calculator");
  EXPECT_EQ(find_preset("capture.tool")->macos.payload, "com.apple.screenshot.launcher");
  EXPECT_EQ(find_preset("desktop.prev")->macos.payload, "#{LEFT}");
}

TEST(PresetCatalog, MarksWindowsOnlyEntries) {
  const std::set<std::string_view> windows_only = {"window.toggle_topmost",
                                                   "capture.snip",
                                                   "capture.ocr",
                                                   "display.contrast_up",
                                                   "display.contrast_down",
                                                   "media.app_volume_up",
                                                   "media.app_volume_down",
                                                   "media.app_set_volume",
                                                   "media.app_mute",
                                                   "tracewhirl.floater_toggle",
                                                   "tracewhirl.floater_show",
                                                   "tracewhirl.floater_hide"};
  const std::set<std::string_view> mac_only = {"app.hide", "system.force_quit_dialog"};
  for (const PresetEntry& entry : preset_catalog()) {
    SCOPED_TRACE(entry.id);
    EXPECT_EQ(entry.macos.kind == RealizationKind::kUnavailable, windows_only.contains(entry.id));
    EXPECT_EQ(entry.windows.kind == RealizationKind::kUnavailable, mac_only.contains(entry.id));
  }
}

// Notes: accessibility where macOS moves windows, the capture note on the two
// effects that start from a screen image, the microphone notes on mic_mute.
TEST(PresetCatalog, PutsPlatformNotesOnTheirEntries) {
  for (const PresetEntry& entry : preset_catalog()) {
    SCOPED_TRACE(entry.id);
    const bool moves_windows = entry.id.starts_with("window.") &&
                               (entry.macos.kind == RealizationKind::kWindowOp ||
                                (entry.macos.kind == RealizationKind::kNative &&
                                 entry.macos.number == static_cast<int>(Handler::kWindowLayout)));
    std::optional<std::string_view> mac_note;
    std::optional<std::string_view> windows_note;
    if (moves_windows) mac_note = "preset.note.accessibility";
    if (entry.id == "fun.bomb" || entry.id == "fun.black_hole") {
      mac_note = "preset.note.fun_no_capture";
    }
    if (entry.id == "media.mic_mute") {
      windows_note = "preset.note.mic_mute_windows";
      mac_note = "preset.note.mic_mute_mac";
    }
    EXPECT_EQ(entry.windows_note, windows_note);
    EXPECT_EQ(entry.macos_note, mac_note);
  }
}

// Parameters: which entries have them, their names in order, and that every
// condition names an earlier parameter of the same entry.
TEST(PresetCatalog, DescribesTheParametersOfTheirEntries) {
  struct Row {
    std::string_view id;
    std::vector<std::string_view> names;
  };
  const std::vector<Row> rows = {
      {"text.type", {"text", "method", "paste_delay_ms"}},
      {"text.datetime", {"format", "custom_format", "method", "paste_delay_ms"}},
      {"text.search", {"engine", "url"}},
      {"text.translate", {"service", "target_language"}},
      {"capture.snip", {"selection", "folder"}},
      {"capture.ocr", {"selection", "engine"}},
      {"media.volume_up", {"step"}},
      {"media.volume_down", {"step"}},
      {"media.set_volume", {"level"}},
      {"display.brightness_up", {"step"}},
      {"display.brightness_down", {"step"}},
      {"display.contrast_up", {"step"}},
      {"display.contrast_down", {"step"}},
      {"media.app_volume_up", {"target", "app", "step"}},
      {"media.app_volume_down", {"target", "app", "step"}},
      {"media.app_set_volume", {"target", "app", "level"}},
      {"media.app_mute", {"target", "app"}},
      {"media.mic_volume_up", {"step"}},
      {"media.mic_volume_down", {"step"}},
      {"media.mic_set_volume", {"level"}},
      {"media.mic_mute", {"restore"}},
      {"open.website", {"url"}},
      {"open.folder", {"path"}},
      {"open.file", {"path"}},
      {"open.app", {"app", "elevate"}},
  };
  std::size_t with_params = 0;
  for (const PresetEntry& entry : preset_catalog()) {
    SCOPED_TRACE(entry.id);
    std::vector<std::string_view> names;
    for (const ParamDescriptor& d : entry.params) {
      if (d.condition) {
        EXPECT_TRUE(std::ranges::find(names, d.condition->name) != names.end());
      }
      names.push_back(d.name);
    }
    const auto row = std::ranges::find(rows, entry.id, &Row::id);
    if (row == rows.end()) {
      EXPECT_TRUE(names.empty());
    } else {
      ++with_params;
      EXPECT_EQ(names, row->names);
    }
  }
  EXPECT_EQ(with_params, rows.size());
  const ParamDescriptor& delay = find_preset("text.type")->params[2];
  EXPECT_EQ(delay.kind, ParamKind::kInteger);
  EXPECT_EQ(delay.range.min, 50);
  EXPECT_EQ(delay.range.max, 5000);
  EXPECT_EQ(delay.range.step, 50);
  EXPECT_EQ(delay.default_text, "150");
  EXPECT_TRUE(find_preset("open.file")->params[0].path_is_file);
  EXPECT_FALSE(find_preset("open.folder")->params[0].path_is_file);
  EXPECT_EQ(find_preset("text.translate")->params[0].choices[2].label_key,
            "preset.choice.bing_translate");
}

}  // namespace
}  // namespace tw::presets
