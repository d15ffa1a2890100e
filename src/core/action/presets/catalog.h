// The built-in catalog of the 116 preset actions: per entry its notes, id,
// translation keys, parameter descriptors, Windows and macOS realisations and
// category, and the lookup by id. Turning an entry into an action is expand.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tw::presets {

inline constexpr std::size_t kPresetCount = 116;

// Listing order of the settings program.
enum class Category : std::uint8_t {
  kBrowser,
  kEdit,
  kText,
  kWindow,
  kDesktop,  // desktop and system
  kMedia,
  kOpen,
  kFun,
  kTracewhirl,  // the program itself
};
inline constexpr std::size_t kCategoryCount = 9;

// "browser", …, "tracewhirl".
std::string_view category_name(Category category);
// "preset.category.browser", …: the heading the settings program shows.
std::string_view category_key(Category category);

// How an entry is carried out on one platform; the numbers are the format's.
enum class RealizationKind : std::uint8_t {
  kNative = 0,        // a built-in handler: `number` and `variant`
  kKeys = 1,          // payload: key-sequence text
  kWindowOp = 2,      // `number`: 0 toggle maximise, 1 minimise, 2 close, 3 toggle topmost
  kSystemKey = 3,     // payload: PLAY_PAUSE, VOLUME_UP, …
  kLaunch = 4,        // payload: program path (macOS: bundle identifier)
  kShell = 5,         // payload: command text
  kSearch = 6,        // search the selected text
  kTranslate = 7,     // translate the selected text
  kSelectedUrl = 8,   // open the selected text as a URL
  kWebsite = 9,       // open the `url` parameter
  kOpenPath = 10,     // open the `path` parameter (folder or file)
  kApp = 11,          // start the `app` parameter
  kUnavailable = 12,  // payload: the status key that reports it
  kPending = 13,      // payload: status key; no entry uses it
  kNativeOnly = 14,   // no entry uses it
};

// A realisation kind with its payload text and numbers (zero where unused).
struct Realization {
  RealizationKind kind = RealizationKind::kNative;
  std::string_view payload;
  std::uint8_t number = 0;   // window operation or built-in handler number
  std::uint8_t variant = 0;  // built-in handler variant
};

// Built-in handler numbers of kNative realisations.
enum class Handler : std::uint8_t {
  kWindowLayout = 0,  // 0 snap left, 1 snap right, 2 centre, 3/4 next/previous monitor,
                      // 5 maximise, 6 restore
  kTypeText = 1,
  kTypeDateTime = 2,
  kCopyPlain = 3,
  kDisplayOff = 4,
  kSleep = 5,
  kTogglePause = 6,
  kSettings = 7,
  kCheatSheet = 8,
  kDisableHere = 9,
  kFloater = 10,       // 0 show, 1 hide, 2 toggle
  kScreenEffect = 11,  // 0 fireworks … 8 meteors
  kSetVolume = 12,
  kContrast = 13,   // 0 down, 1 up
  kAppVolume = 14,  // 0 up, 1 down, 2 set, 3 mute
  kMicVolume = 15,  // 0 up, 1 down, 2 set, 3 mute
  kSnip = 16,
  kOcr = 17,
};

// ---- Parameter descriptors -------------------------------------------------

enum class ParamKind : std::uint8_t {
  kShortText = 0,
  kText = 1,
  kChoice = 2,   // `choices`
  kInteger = 3,  // `range`
  kUrl = 4,
  kPath = 5,  // `path_is_file`
  kApp = 6,
  kBool = 7,  // "true" or "false"
};

enum class DefaultKind : std::uint8_t {
  kFixed,         // `default_text`
  kSearchEngine,  // "baidu" for language 0, "google" otherwise
  kEmpty,         // the empty text
};

struct Choice {
  std::string_view value;
  std::string_view label_key;
};

struct IntegerRange {
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t step = 0;
};

// The parameter applies only while parameter `name` (given or default) is `value`.
struct ParamCondition {
  std::string_view name;
  std::string_view value;
};

struct ParamDescriptor {
  DefaultKind default_kind = DefaultKind::kEmpty;
  std::string_view default_text;
  ParamKind kind = ParamKind::kText;
  std::span<const Choice> choices;  // kChoice only
  IntegerRange range;               // kInteger only
  bool path_is_file = false;        // kPath only: false folder, true file
  std::string_view name;            // key in the action's params
  std::string_view label_key;
  std::optional<ParamCondition> condition;
};

// ---- Entries ---------------------------------------------------------------

struct PresetEntry {
  std::optional<std::string_view> windows_note;  // a preset.note.* key
  std::optional<std::string_view> macos_note;
  std::string_view id;
  std::string_view name_key;                // preset.action.<id>.name
  std::string_view description_key;         // preset.action.<id>.description
  std::string_view aliases_key;             // preset.action.<id>.aliases
  std::span<const ParamDescriptor> params;  // in the settings program's order
  Realization windows;
  Realization macos;
  std::string_view native_only_key;  // preset.status.native_only
  bool windows_plain = false;        // the Windows realisation is a plain action
  bool macos_plain = false;
  Category category = Category::kBrowser;
};

// All entries in catalog order; they live for the process.
std::span<const PresetEntry> preset_catalog();

// The entry whose id equals `id` byte for byte, or nullptr.
const PresetEntry* find_preset(std::string_view id);

// The realisation of `platform`: 0 Windows, any other value macOS.
inline const Realization& realization_for(const PresetEntry& entry, std::uint8_t platform) {
  return platform == 0 ? entry.windows : entry.macos;
}

}  // namespace tw::presets
