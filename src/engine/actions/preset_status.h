// What the action executor asks before and after running an action: presets
// expanded (or skipped with a log line and a notice), actions of a newer
// version skipped, and a failed preset reported. Callable from any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/config/action.h"
#include "core/action/presets/expand.h"

namespace tw::engine {

inline constexpr std::uint64_t kSkippedNoticeMs = 1600;
inline constexpr std::uint64_t kFailedNoticeMs = 2400;

// expand_preset's shape, so tests can stand in for the catalog.
using PresetExpander = std::function<std::expected<presets::Expansion, presets::PresetStatus>(
    std::string_view id, const presets::PresetParams& params, std::uint8_t platform,
    std::uint8_t language)>;

// `UnknownId`, `Unsupported("key")`, `Pending("key")`, `NativeOnly`,
// `InvalidParam { name: "n", reason_key: "k" }`.
std::string preset_status_debug(const presets::PresetStatus& status);

// The translation key a skipped preset's notice shows.
std::string_view preset_status_key(const presets::PresetStatus& status);

// The action to run in place of `action`: a preset expanded for Windows and
// interface language `language`; nothing when it is to be skipped (a preset
// that does not expand, or an action of a newer version), after logging it
// and queueing a 1600 ms notice. Other actions come back unchanged.
std::optional<presets::Expansion> resolve_preset_action(
    config::Action action, std::uint8_t language,
    const PresetExpander& expand = presets::expand_preset);

// Logs a preset's failure, with `error` made one line, and queues the
// "preset.status.failed" notice for 2400 ms.
void report_preset_failure(std::string_view preset_id, std::string_view error);

// `text` with its lines (LF or CR LF; a final break ends the last line)
// joined by single spaces.
std::string one_line(std::string_view text);

}  // namespace tw::engine
