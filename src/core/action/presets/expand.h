// Expanding a preset action for one platform and interface language into
// what runs: a concrete configuration action, a built-in handler record
// (`NativeAction`), or the `PresetStatus` that says why nothing runs; plus the
// parameter check and defaults the settings program shares. Pure: running
// and reporting are the executor's and the engine's.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/action/presets/catalog.h"
#include "core/config/config/action.h"

namespace tw::presets {

// A preset action's parameters by name, as the configuration holds them.
using PresetParams = decltype(config::Preset::params);

// A built-in handler with its options; which fields carry meaning depends on
// the handler (see the handler list in catalog.h).
struct NativeAction {
  Handler handler = Handler::kWindowLayout;
  std::int8_t variant = 0;  // catalog variant, text method, volume mode or level, signed step
  std::int8_t flag = 0;     // volume value (signed step, level, restore), OCR selection
  std::uint32_t delay_millis = 0;   // text handlers: Ctrl+V to clipboard restore
  std::optional<std::string> text;  // text, date pattern, application or save folder
  friend bool operator==(const NativeAction&, const NativeAction&) = default;
};

// Why a preset does not run.
struct PresetStatus {
  enum class Kind : std::uint8_t {
    kUnknownId,    // no catalog entry has the id
    kUnsupported,  // `key`: preset.status.windows_only or preset.status.mac_only
    kPending,      // `key`: a status key
    kNativeOnly,
    kInvalidParam,  // `name`: the parameter; `key`: preset.status.invalid_param
  };
  Kind kind = Kind::kUnknownId;
  std::string_view key;   // static text
  std::string_view name;  // static text
  friend bool operator==(const PresetStatus&, const PresetStatus&) = default;
};

inline constexpr std::string_view kInvalidParamKey = "preset.status.invalid_param";

using Expansion = std::variant<config::Action, NativeAction>;

// Expands preset `id` with `params` for `platform` (0 Windows, else macOS) and
// interface language index `language` (0 zh-CN … 10 ko-KR, 11 the pseudo-
// locale, which counts as en-US; a larger index counts as 0). Parameters are checked as
// validate_preset_params does, then read from the given values over the
// defaults; only the first failing parameter is named. Parameters the entry
// does not describe are ignored.
[[nodiscard]] std::expected<Expansion, PresetStatus> expand_preset(std::string_view id,
                                                                   const PresetParams& params,
                                                                   std::uint8_t platform,
                                                                   std::uint8_t language);

// The concrete action `id` expands to, or none when it expands to a built-in
// handler or does not run: the expander the executor's questions take.
std::optional<config::Action> expand_to_action(std::string_view id, const PresetParams& params,
                                               std::uint8_t platform, std::uint8_t language);

// Checks the given values of the parameters that apply (their condition
// holds with the English defaults): each must be a JSON string, a boolean
// "true" or "false", a choice one of its values exactly. Other kinds are read
// only by expansion.
[[nodiscard]] std::expected<void, PresetStatus> validate_preset_params(const PresetEntry& entry,
                                                                       const PresetParams& params);

// The default of one parameter for `language` (the search engine is "baidu"
// for 0, "google" otherwise); static text.
std::string_view param_default(const ParamDescriptor& descriptor, std::uint8_t language);

// Every parameter's name with its default as a JSON string.
PresetParams build_param_defaults(std::span<const ParamDescriptor> descriptors,
                                  std::uint8_t language);

}  // namespace tw::presets
