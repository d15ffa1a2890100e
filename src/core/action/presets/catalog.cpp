#include "core/action/presets/catalog.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/action/presets/web_pages.h"

namespace tw::presets {

namespace {

// ---- Parameters ------------------------------------------------------------

// A choice value with its label key "preset.choice.<value>".
#define TW_CHOICE(value)          \
  Choice {                        \
    value, "preset.choice." value \
  }

constexpr ParamDescriptor choice(std::string_view name, std::string_view label,
                                 std::span<const Choice> choices, std::string_view fallback,
                                 std::optional<ParamCondition> condition = std::nullopt) {
  return {DefaultKind::kFixed,
          fallback,
          ParamKind::kChoice,
          choices,
          {},
          false,
          name,
          label,
          condition};
}

constexpr ParamDescriptor integer(std::string_view name, std::string_view label, IntegerRange range,
                                  std::string_view fallback,
                                  std::optional<ParamCondition> condition = std::nullopt) {
  return {
      DefaultKind::kFixed, fallback, ParamKind::kInteger, {}, range, false, name, label, condition};
}

// A parameter of a kind without data.
constexpr ParamDescriptor plain(ParamKind kind, std::string_view name, std::string_view label,
                                DefaultKind default_kind, std::string_view fallback = {},
                                std::optional<ParamCondition> condition = std::nullopt) {
  return {default_kind, fallback, kind, {}, {}, false, name, label, condition};
}

constexpr ParamDescriptor path(std::string_view name, std::string_view label, bool is_file) {
  return {DefaultKind::kEmpty, {}, ParamKind::kPath, {}, {}, is_file, name, label, std::nullopt};
}

constexpr Choice kMethods[] = {TW_CHOICE("paste"), TW_CHOICE("type")};
constexpr ParamDescriptor kMethod = choice("method", "preset.param.method", kMethods, "paste");
constexpr ParamDescriptor kPasteDelay =
    integer("paste_delay_ms", "preset.param.paste_delay_ms", {50, 5000, 50}, "150",
            ParamCondition{"method", "paste"});

constexpr ParamDescriptor kTextTypeParams[] = {
    plain(ParamKind::kText, "text", "preset.param.text", DefaultKind::kEmpty),
    kMethod,
    kPasteDelay,
};

constexpr Choice kDateFormats[] = {TW_CHOICE("date_iso"), TW_CHOICE("date_local"),
                                   TW_CHOICE("date_us"),  TW_CHOICE("time"),
                                   TW_CHOICE("datetime"), TW_CHOICE("custom")};
constexpr ParamDescriptor kDateTimeParams[] = {
    choice("format", "preset.param.format", kDateFormats, "date_iso"),
    plain(ParamKind::kShortText, "custom_format", "preset.param.custom_format", DefaultKind::kFixed,
          "YYYY-MM-DD", ParamCondition{"format", "custom"}),
    kMethod,
    kPasteDelay,
};

constexpr Choice kSearchEngines[] = {TW_CHOICE("bing"), TW_CHOICE("google"), TW_CHOICE("baidu"),
                                     TW_CHOICE("duckduckgo"), TW_CHOICE("custom")};
constexpr ParamDescriptor kSearchParams[] = {
    {DefaultKind::kSearchEngine,
     {},
     ParamKind::kChoice,
     kSearchEngines,
     {},
     false,
     "engine",
     "preset.param.engine",
     std::nullopt},
    plain(ParamKind::kUrl, "url", "preset.param.search_url", DefaultKind::kFixed,
          kGoogleSearchTemplate, ParamCondition{"engine", "custom"}),
};

constexpr Choice kTranslateServices[] = {{"google", "preset.choice.google_translate"},
                                         TW_CHOICE("deepl"),
                                         {"bing", "preset.choice.bing_translate"}};
constexpr Choice kTargetLanguages[] = {
    TW_CHOICE("ui"),
    {"zh-CN", "lang.name.zh_cn"},
    {"zh-TW", "lang.name.zh_tw"},
    {"en-US", "lang.name.en_us"},
    {"es-ES", "lang.name.es_es"},
    {"fr-FR", "lang.name.fr_fr"},
    {"de-DE", "lang.name.de_de"},
    {"ja-JP", "lang.name.ja_jp"},
    {"pt-BR", "lang.name.pt_br"},
    {"ru-RU", "lang.name.ru_ru"},
    {"it-IT", "lang.name.it_it"},
    {"ko-KR", "lang.name.ko_kr"},
};
constexpr ParamDescriptor kTranslateParams[] = {
    choice("service", "preset.param.service", kTranslateServices, "google"),
    choice("target_language", "preset.param.target_language", kTargetLanguages, "ui"),
};

constexpr Choice kSnipSelections[] = {TW_CHOICE("snip_manual"), TW_CHOICE("snip_gesture"),
                                      TW_CHOICE("snip_gesture_copy")};
constexpr ParamDescriptor kSnipParams[] = {
    choice("selection", "preset.param.snip_selection", kSnipSelections, "snip_manual"),
    path("folder", "preset.param.snip_folder", false),
};

constexpr Choice kOcrSelections[] = {TW_CHOICE("ocr_gesture"), TW_CHOICE("snip_gesture"),
                                     TW_CHOICE("snip_manual")};
constexpr Choice kOcrEngines[] = {TW_CHOICE("ocr_auto"), TW_CHOICE("ocr_system"),
                                  TW_CHOICE("ocr_wechat")};
constexpr ParamDescriptor kOcrParams[] = {
    choice("selection", "preset.param.snip_selection", kOcrSelections, "ocr_gesture"),
    choice("engine", "preset.param.ocr_engine", kOcrEngines, "ocr_auto"),
};

constexpr IntegerRange kStepRange = {1, 50, 1};
constexpr IntegerRange kLevelRange = {0, 100, 1};
constexpr ParamDescriptor kSystemVolumeStep = integer("step", "preset.param.step", kStepRange, "2");
constexpr ParamDescriptor kStep = integer("step", "preset.param.step", kStepRange, "10");
constexpr ParamDescriptor kLevel = integer("level", "preset.param.volume_level", kLevelRange, "50");

constexpr ParamDescriptor kSystemVolumeParams[] = {kSystemVolumeStep};
constexpr ParamDescriptor kStepParams[] = {kStep};
constexpr ParamDescriptor kLevelParams[] = {kLevel};

constexpr Choice kAudioTargets[] = {TW_CHOICE("current_app"), TW_CHOICE("chosen_app")};
constexpr ParamDescriptor kAudioTarget =
    choice("target", "preset.param.audio_target", kAudioTargets, "current_app");
constexpr ParamDescriptor kChosenApp =
    plain(ParamKind::kApp, "app", "preset.param.app", DefaultKind::kEmpty, {},
          ParamCondition{"target", "chosen_app"});
constexpr ParamDescriptor kAppStepParams[] = {kAudioTarget, kChosenApp, kStep};
constexpr ParamDescriptor kAppLevelParams[] = {kAudioTarget, kChosenApp, kLevel};
constexpr ParamDescriptor kAppMuteParams[] = {kAudioTarget, kChosenApp};

constexpr ParamDescriptor kMicMuteParams[] = {
    integer("restore", "preset.param.mic_restore", {1, 100, 1}, "50"),
};

constexpr ParamDescriptor kWebsiteParams[] = {
    plain(ParamKind::kUrl, "url", "preset.param.url", DefaultKind::kFixed, kHomePage),
};
constexpr ParamDescriptor kFolderParams[] = {path("path", "preset.param.path", false)};
constexpr ParamDescriptor kFileParams[] = {path("path", "preset.param.path", true)};
constexpr ParamDescriptor kAppParams[] = {
    plain(ParamKind::kApp, "app", "preset.param.app", DefaultKind::kEmpty),
    plain(ParamKind::kBool, "elevate", "ui.action.elevate", DefaultKind::kFixed, "false"),
};

#undef TW_CHOICE

// ---- Realisations ----------------------------------------------------------

constexpr Realization keys(std::string_view text) {
  return {RealizationKind::kKeys, text};
}
constexpr Realization window_op(std::uint8_t op) {
  return {RealizationKind::kWindowOp, {}, op};
}
constexpr Realization system_key(std::string_view name) {
  return {RealizationKind::kSystemKey, name};
}
constexpr Realization launch(std::string_view program) {
  return {RealizationKind::kLaunch, program};
}
constexpr Realization shell(std::string_view command) {
  return {RealizationKind::kShell, command};
}
constexpr Realization by_params(RealizationKind kind) {
  return {kind, {}};
}
constexpr Realization native(Handler handler, std::uint8_t variant = 0) {
  return {RealizationKind::kNative, {}, static_cast<std::uint8_t>(handler), variant};
}

constexpr Realization kWindowsOnly = {RealizationKind::kUnavailable, "preset.status.windows_only"};
constexpr Realization kMacOnly = {RealizationKind::kUnavailable, "preset.status.mac_only"};

constexpr Realization kSearch = by_params(RealizationKind::kSearch);
constexpr Realization kTranslate = by_params(RealizationKind::kTranslate);
constexpr Realization kSelectedUrl = by_params(RealizationKind::kSelectedUrl);
constexpr Realization kWebsite = by_params(RealizationKind::kWebsite);
constexpr Realization kOpenPath = by_params(RealizationKind::kOpenPath);
constexpr Realization kApp = by_params(RealizationKind::kApp);

// ---- Entries ---------------------------------------------------------------

constexpr std::string_view kNativeOnlyKey = "preset.status.native_only";
constexpr std::string_view kAccessibility = "preset.note.accessibility";
constexpr std::string_view kFunNoCapture = "preset.note.fun_no_capture";

struct Notes {
  std::optional<std::string_view> windows;
  std::optional<std::string_view> macos;
};
constexpr Notes kNoNotes = {};
constexpr Notes kMacAccessibility = {std::nullopt, kAccessibility};
constexpr Notes kMacNoCapture = {std::nullopt, kFunNoCapture};
constexpr Notes kMicMuteNotes = {"preset.note.mic_mute_windows", "preset.note.mic_mute_mac"};

struct Keys {
  std::string_view id, name, description, aliases;
};
// The id with its three translation keys "preset.action.<id>.*".
#define TW_ID(id)                                                        \
  Keys {                                                                 \
    id, "preset.action." id ".name", "preset.action." id ".description", \
        "preset.action." id ".aliases"                                   \
  }

constexpr bool is_plain(const Realization& r) {
  return r.kind >= RealizationKind::kKeys && r.kind <= RealizationKind::kApp;
}

constexpr PresetEntry entry(Notes notes, Keys keys, std::span<const ParamDescriptor> params,
                            Realization windows, Realization macos, Category category) {
  return {notes.windows,     notes.macos,     keys.id, keys.name, keys.description,
          keys.aliases,      params,          windows, macos,     kNativeOnlyKey,
          is_plain(windows), is_plain(macos), category};
}
// An entry without notes or parameters.
constexpr PresetEntry entry(Keys keys, Realization windows, Realization macos, Category category) {
  return entry(kNoNotes, keys, {}, windows, macos, category);
}

using C = Category;
using H = Handler;

// macOS: Command (#) where Windows has Ctrl (^), one # where Windows has both.
constexpr std::array<PresetEntry, kPresetCount> kCatalog = {{
    entry(TW_ID("browser.back"), keys("%{LEFT}"), keys("%{LEFT}"), C::kBrowser),
    entry(TW_ID("browser.forward"), keys("%{RIGHT}"), keys("%{RIGHT}"), C::kBrowser),
    entry(TW_ID("browser.reload"), keys("{F5}"), keys("{F5}"), C::kBrowser),
    entry(TW_ID("browser.hard_reload"), keys("^{F5}"), keys("#{F5}"), C::kBrowser),
    entry(TW_ID("browser.new_tab"), keys("^t"), keys("#t"), C::kBrowser),
    entry(TW_ID("browser.close_tab"), keys("^w"), keys("#w"), C::kBrowser),
    entry(TW_ID("browser.reopen_tab"), keys("^+t"), keys("#+t"), C::kBrowser),
    entry(TW_ID("browser.prev_tab"), keys("^+{TAB}"), keys("#+{TAB}"), C::kBrowser),
    entry(TW_ID("browser.next_tab"), keys("^{TAB}"), keys("#{TAB}"), C::kBrowser),
    entry(TW_ID("browser.new_window"), keys("^n"), keys("#n"), C::kBrowser),
    entry(TW_ID("browser.private_window"), keys("^+n"), keys("#+n"), C::kBrowser),
    entry(TW_ID("browser.address_bar"), keys("^l"), keys("#l"), C::kBrowser),
    entry(TW_ID("browser.find"), keys("^f"), keys("#f"), C::kBrowser),
    entry(TW_ID("browser.bookmark"), keys("^d"), keys("#d"), C::kBrowser),
    entry(TW_ID("view.zoom_in"), keys("^="), keys("#="), C::kBrowser),
    entry(TW_ID("view.zoom_out"), keys("^-"), keys("#-"), C::kBrowser),
    entry(TW_ID("view.zoom_reset"), keys("^0"), keys("#0"), C::kBrowser),
    entry(TW_ID("view.top"), keys("^{HOME}"), keys("#{HOME}"), C::kEdit),
    entry(TW_ID("view.bottom"), keys("^{END}"), keys("#{END}"), C::kEdit),
    entry(TW_ID("view.page_up"), keys("{PGUP}"), keys("{PGUP}"), C::kEdit),
    entry(TW_ID("view.page_down"), keys("{PGDN}"), keys("{PGDN}"), C::kEdit),
    entry(TW_ID("edit.copy"), keys("^c"), keys("#c"), C::kEdit),
    entry(TW_ID("edit.cut"), keys("^x"), keys("#x"), C::kEdit),
    entry(TW_ID("edit.paste"), keys("^v"), keys("#v"), C::kEdit),
    entry(TW_ID("edit.paste_enter"), keys("^v{ENTER}"), keys("#v{ENTER}"), C::kEdit),
    entry(TW_ID("edit.paste_plain"), keys("^+v"), keys("#+v"), C::kEdit),
    entry(TW_ID("edit.select_all"), keys("^a"), keys("#a"), C::kEdit),
    entry(TW_ID("edit.undo"), keys("^z"), keys("#z"), C::kEdit),
    entry(TW_ID("edit.redo"), keys("^y"), keys("#y"), C::kEdit),
    entry(TW_ID("edit.save"), keys("^s"), keys("#s"), C::kEdit),
    entry(TW_ID("key.enter"), keys("{ENTER}"), keys("{ENTER}"), C::kEdit),
    entry(TW_ID("key.backspace"), keys("{BACKSPACE}"), keys("{BACKSPACE}"), C::kEdit),
    entry(TW_ID("key.delete"), keys("{DELETE}"), keys("{DELETE}"), C::kEdit),
    entry(TW_ID("key.escape"), keys("{ESC}"), keys("{ESC}"), C::kEdit),
    entry(TW_ID("view.fullscreen"), keys("{F11}"), keys("{F11}"), C::kEdit),
    entry(kNoNotes, TW_ID("text.type"), kTextTypeParams, native(H::kTypeText), native(H::kTypeText),
          C::kText),
    entry(kNoNotes, TW_ID("text.datetime"), kDateTimeParams, native(H::kTypeDateTime),
          native(H::kTypeDateTime), C::kText),
    entry(kNoNotes, TW_ID("text.search"), kSearchParams, kSearch, kSearch, C::kText),
    entry(kNoNotes, TW_ID("text.translate"), kTranslateParams, kTranslate, kTranslate, C::kText),
    entry(TW_ID("text.open_selected_url"), kSelectedUrl, kSelectedUrl, C::kText),
    entry(TW_ID("text.copy_plain"), native(H::kCopyPlain), native(H::kCopyPlain), C::kText),
    entry(kMacAccessibility, TW_ID("window.minimize"), {}, window_op(1), window_op(1), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.toggle_maximize"), {}, window_op(0), window_op(0),
          C::kWindow),
    entry(kMacAccessibility, TW_ID("window.close"), {}, window_op(2), window_op(2), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.maximize"), {}, native(H::kWindowLayout, 5),
          native(H::kWindowLayout, 5), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.restore"), {}, native(H::kWindowLayout, 6),
          native(H::kWindowLayout, 6), C::kWindow),
    entry(TW_ID("app.quit"), keys("%{F4}"), keys("%{F4}"), C::kWindow),
    entry(TW_ID("app.kill"), shell("taskkill /F /PID %TW_PID%"), shell("/bin/kill -9 %TW_PID%"),
          C::kWindow),
    entry(TW_ID("window.toggle_topmost"), window_op(3), kWindowsOnly, C::kWindow),
    entry(kMacAccessibility, TW_ID("window.snap_left"), {}, native(H::kWindowLayout, 0),
          native(H::kWindowLayout, 0), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.snap_right"), {}, native(H::kWindowLayout, 1),
          native(H::kWindowLayout, 1), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.center"), {}, native(H::kWindowLayout, 2),
          native(H::kWindowLayout, 2), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.next_monitor"), {}, native(H::kWindowLayout, 3),
          native(H::kWindowLayout, 3), C::kWindow),
    entry(kMacAccessibility, TW_ID("window.prev_monitor"), {}, native(H::kWindowLayout, 4),
          native(H::kWindowLayout, 4), C::kWindow),
    entry(TW_ID("app.hide"), kMacOnly, keys("#h"), C::kWindow),
    entry(TW_ID("desktop.switch_app"), keys("%{TAB}"), keys("%{TAB}"), C::kDesktop),
    entry(TW_ID("desktop.task_view"), keys("#{TAB}"), keys("#{TAB}"), C::kDesktop),
    entry(TW_ID("desktop.show"), keys("#d"), keys("#d"), C::kDesktop),
    entry(TW_ID("desktop.prev"), keys("^#{LEFT}"), keys("#{LEFT}"), C::kDesktop),
    entry(TW_ID("desktop.next"), keys("^#{RIGHT}"), keys("#{RIGHT}"), C::kDesktop),
    entry(TW_ID("desktop.launcher"), keys("^{ESC}"), keys("#{ESC}"), C::kDesktop),
    entry(TW_ID("desktop.files"), keys("#e"), keys("#e"), C::kDesktop),
    entry(TW_ID("capture.region"), keys("#+s"), keys("#+s"), C::kDesktop),
    entry(TW_ID("capture.screen"), keys("#{PRTSC}"), keys("#{PRTSC}"), C::kDesktop),
    entry(TW_ID("capture.tool"), launch("%SystemRoot%\\System32\\SnippingTool.exe"),
          launch("com.apple.screenshot.launcher"), C::kDesktop),
    entry(kNoNotes, TW_ID("capture.snip"), kSnipParams, native(H::kSnip), kWindowsOnly,
          C::kDesktop),
    entry(kNoNotes, TW_ID("capture.ocr"), kOcrParams, native(H::kOcr), kWindowsOnly, C::kDesktop),
    entry(TW_ID("desktop.clipboard_history"), keys("#v"), keys("#v"), C::kDesktop),
    entry(TW_ID("desktop.emoji"), keys("#."), keys("#."), C::kDesktop),
    entry(TW_ID("desktop.notifications"), keys("#n"), keys("#n"), C::kDesktop),
    entry(TW_ID("system.lock"), keys("#l"), keys("#l"), C::kDesktop),
    entry(TW_ID("system.task_manager"), keys("^+{ESC}"), keys("#+{ESC}"), C::kDesktop),
    entry(TW_ID("system.force_quit_dialog"), kMacOnly, keys("#%{ESC}"), C::kDesktop),
    entry(TW_ID("system.settings"), keys("#i"), keys("#i"), C::kDesktop),
    entry(TW_ID("system.calculator"), launch("%SystemRoot%\\System32\\calc.exe"),
          launch("com.apple.calculator"), C::kDesktop),
    entry(TW_ID("system.display_off"), native(H::kDisplayOff), native(H::kDisplayOff), C::kDesktop),
    entry(TW_ID("system.sleep"), native(H::kSleep), native(H::kSleep), C::kDesktop),
    entry(TW_ID("media.play_pause"), system_key("PLAY_PAUSE"), system_key("PLAY_PAUSE"), C::kMedia),
    entry(TW_ID("media.previous"), system_key("PREVIOUS"), system_key("PREVIOUS"), C::kMedia),
    entry(TW_ID("media.next"), system_key("NEXT"), system_key("NEXT"), C::kMedia),
    entry(kNoNotes, TW_ID("media.volume_up"), kSystemVolumeParams, system_key("VOLUME_UP"),
          system_key("VOLUME_UP"), C::kMedia),
    entry(kNoNotes, TW_ID("media.volume_down"), kSystemVolumeParams, system_key("VOLUME_DOWN"),
          system_key("VOLUME_DOWN"), C::kMedia),
    entry(TW_ID("media.mute"), system_key("MUTE"), system_key("MUTE"), C::kMedia),
    entry(kNoNotes, TW_ID("media.set_volume"), kLevelParams, native(H::kSetVolume),
          native(H::kSetVolume), C::kMedia),
    entry(kNoNotes, TW_ID("display.brightness_up"), kStepParams, system_key("BRIGHTNESS_UP"),
          system_key("BRIGHTNESS_UP"), C::kMedia),
    entry(kNoNotes, TW_ID("display.brightness_down"), kStepParams, system_key("BRIGHTNESS_DOWN"),
          system_key("BRIGHTNESS_DOWN"), C::kMedia),
    entry(kNoNotes, TW_ID("display.contrast_up"), kStepParams, native(H::kContrast, 1),
          kWindowsOnly, C::kMedia),
    entry(kNoNotes, TW_ID("display.contrast_down"), kStepParams, native(H::kContrast, 0),
          kWindowsOnly, C::kMedia),
    entry(kNoNotes, TW_ID("media.app_volume_up"), kAppStepParams, native(H::kAppVolume, 0),
          kWindowsOnly, C::kMedia),
    entry(kNoNotes, TW_ID("media.app_volume_down"), kAppStepParams, native(H::kAppVolume, 1),
          kWindowsOnly, C::kMedia),
    entry(kNoNotes, TW_ID("media.app_set_volume"), kAppLevelParams, native(H::kAppVolume, 2),
          kWindowsOnly, C::kMedia),
    entry(kNoNotes, TW_ID("media.app_mute"), kAppMuteParams, native(H::kAppVolume, 3), kWindowsOnly,
          C::kMedia),
    entry(kNoNotes, TW_ID("media.mic_volume_up"), kStepParams, native(H::kMicVolume, 0),
          native(H::kMicVolume, 0), C::kMedia),
    entry(kNoNotes, TW_ID("media.mic_volume_down"), kStepParams, native(H::kMicVolume, 1),
          native(H::kMicVolume, 1), C::kMedia),
    entry(kNoNotes, TW_ID("media.mic_set_volume"), kLevelParams, native(H::kMicVolume, 2),
          native(H::kMicVolume, 2), C::kMedia),
    entry(kMicMuteNotes, TW_ID("media.mic_mute"), kMicMuteParams, native(H::kMicVolume, 3),
          native(H::kMicVolume, 3), C::kMedia),
    entry(kNoNotes, TW_ID("open.website"), kWebsiteParams, kWebsite, kWebsite, C::kOpen),
    entry(kNoNotes, TW_ID("open.folder"), kFolderParams, kOpenPath, kOpenPath, C::kOpen),
    entry(kNoNotes, TW_ID("open.file"), kFileParams, kOpenPath, kOpenPath, C::kOpen),
    entry(kNoNotes, TW_ID("open.app"), kAppParams, kApp, kApp, C::kOpen),
    entry(TW_ID("fun.fireworks"), native(H::kScreenEffect, 0), native(H::kScreenEffect, 0),
          C::kFun),
    entry(TW_ID("fun.confetti"), native(H::kScreenEffect, 1), native(H::kScreenEffect, 1), C::kFun),
    entry(kMacNoCapture, TW_ID("fun.bomb"), {}, native(H::kScreenEffect, 2),
          native(H::kScreenEffect, 2), C::kFun),
    entry(TW_ID("fun.money_rain"), native(H::kScreenEffect, 3), native(H::kScreenEffect, 3),
          C::kFun),
    entry(TW_ID("fun.hearts"), native(H::kScreenEffect, 4), native(H::kScreenEffect, 4), C::kFun),
    entry(kMacNoCapture, TW_ID("fun.black_hole"), {}, native(H::kScreenEffect, 5),
          native(H::kScreenEffect, 5), C::kFun),
    entry(TW_ID("fun.snow"), native(H::kScreenEffect, 6), native(H::kScreenEffect, 6), C::kFun),
    entry(TW_ID("fun.crack"), native(H::kScreenEffect, 7), native(H::kScreenEffect, 7), C::kFun),
    entry(TW_ID("fun.meteors"), native(H::kScreenEffect, 8), native(H::kScreenEffect, 8), C::kFun),
    entry(TW_ID("tracewhirl.toggle_pause"), native(H::kTogglePause), native(H::kTogglePause),
          C::kTracewhirl),
    entry(TW_ID("tracewhirl.settings"), native(H::kSettings), native(H::kSettings), C::kTracewhirl),
    entry(TW_ID("tracewhirl.cheatsheet"), native(H::kCheatSheet), native(H::kCheatSheet),
          C::kTracewhirl),
    entry(TW_ID("tracewhirl.disable_here"), native(H::kDisableHere), native(H::kDisableHere),
          C::kTracewhirl),
    entry(TW_ID("tracewhirl.floater_toggle"), native(H::kFloater, 2), kWindowsOnly, C::kTracewhirl),
    entry(TW_ID("tracewhirl.floater_show"), native(H::kFloater, 0), kWindowsOnly, C::kTracewhirl),
    entry(TW_ID("tracewhirl.floater_hide"), native(H::kFloater, 1), kWindowsOnly, C::kTracewhirl),
}};

#undef TW_ID

// Catalog positions ordered by id, for the lookup by bisection.
constexpr auto kById = [] {
  std::array<std::uint8_t, kPresetCount> order{};
  std::iota(order.begin(), order.end(), std::uint8_t{0});
  std::ranges::sort(order, {}, [](std::uint8_t i) { return kCatalog[i].id; });
  return order;
}();
static_assert(std::ranges::adjacent_find(kById, {},
                                         [](std::uint8_t i) { return kCatalog[i].id; }) ==
                  kById.end(),
              "preset ids must be unique");

struct CategoryInfo {
  std::string_view name;
  std::string_view key;
};

constexpr std::array<CategoryInfo, kCategoryCount> kCategories = {{
    {"browser", "preset.category.browser"},
    {"edit", "preset.category.edit"},
    {"text", "preset.category.text"},
    {"window", "preset.category.window"},
    {"desktop", "preset.category.desktop"},
    {"media", "preset.category.media"},
    {"open", "preset.category.open"},
    {"fun", "preset.category.fun"},
    {"tracewhirl", "preset.category.tracewhirl"},
}};
static_assert(kCategories.size() == static_cast<std::size_t>(Category::kTracewhirl) + 1);

}  // namespace

std::string_view category_name(Category category) {
  return kCategories[static_cast<std::size_t>(category)].name;
}

std::string_view category_key(Category category) {
  return kCategories[static_cast<std::size_t>(category)].key;
}

std::span<const PresetEntry> preset_catalog() {
  return kCatalog;
}

const PresetEntry* find_preset(std::string_view id) {
  const auto it =
      std::ranges::lower_bound(kById, id, {}, [](std::uint8_t i) { return kCatalog[i].id; });
  if (it == kById.end() || kCatalog[*it].id != id) return nullptr;
  return &kCatalog[*it];
}

}  // namespace tw::presets
