#include "engine/actions/preset_status.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"

namespace tw::engine {
namespace {

using Kind = presets::PresetStatus::Kind;

constexpr std::string_view kUnknownKey = "preset.status.unknown";
constexpr std::string_view kNativeOnlyKey = "preset.status.native_only";
constexpr std::string_view kFailedKey = "preset.status.failed";
constexpr std::string_view kUnknownText = "?";

// Debug names of the kinds, in their order.
constexpr std::array<std::string_view, 5> kKindNames = {"UnknownId", "Unsupported", "Pending",
                                                        "NativeOnly", "InvalidParam"};

// A debug form's quoting of a text: backslash and double quote escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

void notify_key(std::string_view key) {
  const std::optional<std::string_view> text = i18n::lookup_text(key);
  queue_notice(std::string(text.value_or(key)), kSkippedNoticeMs);
}

std::string_view member_text(const json::Value& raw, std::string_view name) {
  if (!raw.is_object()) return kUnknownText;
  const json::Value* member = raw.find(name);
  if (member == nullptr || !member->is_string()) return kUnknownText;
  return member->as_string();
}

}  // namespace

std::string preset_status_debug(const presets::PresetStatus& status) {
  const std::string_view name = kKindNames.at(static_cast<std::size_t>(status.kind));
  switch (status.kind) {
    case Kind::kUnsupported:
    case Kind::kPending:
      return fmt::format("{}({})", name, quoted(status.key));
    case Kind::kInvalidParam:
      return fmt::format("{} {{ name: {}, reason_key: {} }}", name, quoted(status.name),
                         quoted(status.key));
    default:
      return std::string(name);
  }
}

std::string_view preset_status_key(const presets::PresetStatus& status) {
  switch (status.kind) {
    case Kind::kUnknownId:
      return kUnknownKey;
    case Kind::kNativeOnly:
      return kNativeOnlyKey;
    default:
      return status.key;
  }
}

std::optional<presets::Expansion> resolve_preset_action(config::Action action,
                                                        std::uint8_t language,
                                                        const PresetExpander& expand) {
  if (const auto* preset = std::get_if<config::Preset>(&action)) {
    auto expanded = expand(preset->id, preset->params, 0, language);
    if (expanded) return std::move(*expanded);
    log_line(logtext::engine::kPresetSkipped, preset->id, preset_status_debug(expanded.error()));
    notify_key(preset_status_key(expanded.error()));
    return std::nullopt;
  }
  if (const auto* newer = std::get_if<config::Unrecognized>(&action)) {
    log_line(logtext::engine::kNewerActionSkipped, member_text(newer->value, "type"),
             member_text(newer->value, "id"));
    notify_key(kUnknownKey);
    return std::nullopt;
  }
  return presets::Expansion{std::move(action)};
}

std::string one_line(std::string_view text) {
  std::string out;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!first) out += ' ';
    out += line;
    first = false;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

void report_preset_failure(std::string_view preset_id, std::string_view error) {
  const std::string line = one_line(error);
  log_line(logtext::engine::kPresetFailed, preset_id, line);
  queue_notice(i18n::translate(kFailedKey, {{"error", line}}), kFailedNoticeMs);
}

}  // namespace tw::engine
