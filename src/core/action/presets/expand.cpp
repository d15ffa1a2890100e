#include "core/action/presets/expand.h"

#include <algorithm>
#include <array>

#include "core/action/action_datetime/format.h"
#include "core/action/presets/web_pages.h"
#include "core/action/vars/expand.h"
#include "core/base/text/unicode.h"
#include "core/config/i18n/language.h"

namespace tw::presets {

namespace {

using Kind = PresetStatus::Kind;

template <typename T>
using Read = std::expected<T, PresetStatus>;

std::unexpected<PresetStatus> invalid(std::string_view name) {
  return std::unexpected(PresetStatus{Kind::kInvalidParam, kInvalidParamKey, name});
}

const ParamDescriptor* descriptor_of(const PresetEntry& entry, std::string_view name) {
  for (const ParamDescriptor& d : entry.params) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

// The given parameters over the defaults, looked up without building a map.
// Names the entry does not describe are absent.
class Merged {
 public:
  Merged(const PresetEntry& entry, const PresetParams& params, std::uint8_t language)
      : entry_(entry), params_(params), language_(language) {}

  // Whether the entry describes `name` (so the merged map holds it).
  bool has(std::string_view name) const { return descriptor_of(entry_, name) != nullptr; }

  // The text of `name`; none when absent or given as anything but a string.
  std::optional<std::string_view> text(std::string_view name) const {
    const ParamDescriptor* d = descriptor_of(entry_, name);
    if (d == nullptr) return std::nullopt;
    if (const auto it = params_.find(name); it != params_.end()) {
      if (!it->second.is_string()) return std::nullopt;
      return it->second.as_string();
    }
    return param_default(*d, language_);
  }

 private:
  const PresetEntry& entry_;
  const PresetParams& params_;
  std::uint8_t language_;
};

bool has_nul(std::string_view s) {
  return s.find('\0') != std::string_view::npos;
}

// ---- Parameter readers -----------------------------------------------------

// A present, non-blank string without NUL, untrimmed.
Read<std::string_view> required_text(const Merged& m, std::string_view name) {
  const auto value = m.text(name);
  if (!value || text::trim_white_space(*value).empty() || has_nul(*value)) return invalid(name);
  return *value;
}

// Trimmed decimal digits with an optional '+' between `min` and `max`.
Read<std::int32_t> bounded_integer(const Merged& m, std::string_view name, std::int32_t min,
                                   std::int32_t max) {
  const auto value = required_text(m, name);
  if (!value) return std::unexpected(value.error());
  std::string_view digits = text::trim_white_space(*value);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return invalid(name);
  std::int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return invalid(name);
    n = std::min<std::int64_t>(n * 10 + (c - '0'), std::int64_t{max} + 1);  // no overflow
  }
  if (n < min || n > max) return invalid(name);
  return static_cast<std::int32_t>(n);
}

// `level` (from 0) or `step` and `restore` (from 1), at most 100.
Read<std::int32_t> percentage(const Merged& m, std::string_view name) {
  return bounded_integer(m, name, name == "level" ? 0 : 1, 100);
}

// The position of the text of `name` among `values`.
Read<std::uint8_t> one_of(const Merged& m, std::string_view name,
                          std::span<const std::string_view> values) {
  const auto value = required_text(m, name);
  if (!value) return std::unexpected(value.error());
  const auto it = std::ranges::find(values, *value);
  if (it == values.end()) return invalid(name);
  return static_cast<std::uint8_t>(it - values.begin());
}

constexpr std::array<std::string_view, 2> kMethods = {"paste", "type"};
constexpr std::uint32_t kTypedDelay = 150;

struct TextDelivery {
  std::uint8_t method = 0;  // 0 paste, 1 type
  std::uint32_t delay = kTypedDelay;
};

Read<TextDelivery> text_delivery(const Merged& m) {
  const auto method = one_of(m, "method", kMethods);
  if (!method) return std::unexpected(method.error());
  if (*method == 1) return TextDelivery{1, kTypedDelay};
  const auto delay = bounded_integer(m, "paste_delay_ms", 50, 5000);
  if (!delay) return std::unexpected(delay.error());
  return TextDelivery{0, static_cast<std::uint32_t>(*delay)};
}

// A text handler's text with its method and paste delay.
Read<NativeAction> delivered_text(const Merged& m, NativeAction out, std::string_view text) {
  const auto delivery = text_delivery(m);
  if (!delivery) return std::unexpected(delivery.error());
  out.variant = static_cast<std::int8_t>(delivery->method);
  out.delay_millis = delivery->delay;
  out.text = std::string(text);
  return out;
}

struct DateFormat {
  std::string_view name;
  std::string_view pattern;
};
constexpr std::array<DateFormat, 5> kDateFormats = {{
    {"date_iso", "YYYY-MM-DD"},
    {"date_local", "YYYY年MM月DD日"},
    {"date_us", "MM/DD/YYYY"},
    {"time", "HH:mm"},
    {"datetime", "YYYY-MM-DD HH:mm"},
}};

Read<std::string_view> date_pattern(const Merged& m) {
  const auto format = required_text(m, "format");
  if (!format) return std::unexpected(format.error());
  if (*format == "custom") {
    const auto custom = required_text(m, "custom_format");
    if (!custom) return custom;
    if (!format_datetime(*custom, LocalDateTime{2000, 1, 1, 0, 0, 0})) {
      return invalid("custom_format");
    }
    return *custom;
  }
  for (const DateFormat& f : kDateFormats) {
    if (f.name == *format) return f.pattern;
  }
  return invalid("format");
}

// ---- Built-in handlers -----------------------------------------------------

constexpr std::array<std::string_view, 3> kSnipSelections = {"snip_manual", "snip_gesture",
                                                             "snip_gesture_copy"};
constexpr std::array<std::string_view, 3> kOcrSelections = {"snip_manual", "snip_gesture",
                                                            "ocr_gesture"};
constexpr std::int32_t kStepCap = 50;
constexpr std::int32_t kDefaultRestore = 50;

// Mode and value of the volume handlers by catalog variant (up, down, set, mute).
Read<NativeAction> volume(const Merged& m, NativeAction out, std::uint8_t variant) {
  Read<std::int32_t> value = kDefaultRestore;
  std::int8_t mode = 0;
  switch (variant) {
    case 0:
    case 1:
      value = percentage(m, "step");
      if (value) *value = variant == 0 ? std::min(*value, kStepCap) : -std::min(*value, kStepCap);
      break;
    case 2:
      mode = 1;
      value = percentage(m, "level");
      break;
    default:
      mode = 2;
      if (m.has("restore")) value = percentage(m, "restore");
      break;
  }
  if (!value) return std::unexpected(value.error());
  out.variant = mode;
  out.flag = static_cast<std::int8_t>(*value);
  return out;
}

// The application of the application-volume handler: none for the current one.
Read<std::optional<std::string>> audio_app(const Merged& m) {
  const auto target = required_text(m, "target");
  if (!target) return std::unexpected(target.error());
  if (*target == "current_app") return std::nullopt;
  if (*target != "chosen_app") return invalid("target");
  const auto app = required_text(m, "app");
  if (!app) return std::unexpected(app.error());
  return std::string(text::trim_white_space(*app));
}

Read<NativeAction> native_action(const Realization& r, const Merged& m) {
  NativeAction out{static_cast<Handler>(r.number), static_cast<std::int8_t>(r.variant), 0, 0,
                   std::nullopt};
  switch (out.handler) {
    case Handler::kTypeText: {
      // Typed as given: a text of spaces is a text.
      const auto text = m.text("text");
      if (!text || text->empty() || has_nul(*text)) return invalid("text");
      return delivered_text(m, std::move(out), *text);
    }
    case Handler::kTypeDateTime: {
      const auto pattern = date_pattern(m);
      if (!pattern) return std::unexpected(pattern.error());
      return delivered_text(m, std::move(out), *pattern);
    }
    case Handler::kSetVolume: {
      const auto level = percentage(m, "level");
      if (!level) return std::unexpected(level.error());
      out.variant = static_cast<std::int8_t>(*level);
      return out;
    }
    case Handler::kContrast: {
      const auto step = percentage(m, "step");
      if (!step) return std::unexpected(step.error());
      const std::int32_t capped = std::min(*step, kStepCap);
      out.variant = static_cast<std::int8_t>(r.variant == 0 ? -capped : capped);
      return out;
    }
    case Handler::kAppVolume: {
      auto result = volume(m, out, r.variant);
      if (!result) return result;
      const auto app = audio_app(m);
      if (!app) return std::unexpected(app.error());
      result->text = *app;
      return result;
    }
    case Handler::kMicVolume:
      return volume(m, out, r.variant);
    case Handler::kSnip: {
      const auto selection = one_of(m, "selection", kSnipSelections);
      if (!selection) return std::unexpected(selection.error());
      out.variant = static_cast<std::int8_t>(*selection);
      if (const auto folder = m.text("folder")) {
        if (has_nul(*folder)) return invalid("folder");
        const std::string_view trimmed = text::trim_white_space(*folder);
        if (!trimmed.empty()) out.text = std::string(trimmed);
      }
      return out;
    }
    case Handler::kOcr: {
      const auto engine = m.text("engine");
      out.variant = engine == "ocr_system" ? 1 : engine == "ocr_wechat" ? 2 : 0;
      const auto selection = one_of(m, "selection", kOcrSelections);
      if (!selection) return std::unexpected(selection.error());
      out.flag = static_cast<std::int8_t>(*selection);
      return out;
    }
    case Handler::kWindowLayout:
    case Handler::kCopyPlain:
    case Handler::kDisplayOff:
    case Handler::kSleep:
    case Handler::kTogglePause:
    case Handler::kSettings:
    case Handler::kCheatSheet:
    case Handler::kDisableHere:
    case Handler::kFloater:
    case Handler::kScreenEffect:
      break;  // the catalog variant is all these handlers take
  }
  return out;
}

// ---- Plain realisations ----------------------------------------------------

config::OpenUrl open_url(std::string url) {
  return config::OpenUrl{std::move(url), std::nullopt};
}

Read<config::Action> search(const Merged& m) {
  const auto engine = required_text(m, "engine");
  if (!engine) return std::unexpected(engine.error());
  if (*engine == "custom") {
    const auto url = required_text(m, "url");
    if (!url) return std::unexpected(url.error());
    const bool web = url->starts_with("http://") || url->starts_with("https://");
    if (!web || url->find(vars::kSelectedTextRef) == std::string_view::npos) return invalid("url");
    return open_url(std::string(*url));
  }
  const auto url = search_template(*engine);
  if (!url) return invalid("engine");
  return open_url(std::string(*url));
}

constexpr std::uint8_t kPseudoLocale = i18n::kLanguageCount;

// The interface language index as a translation target: the pseudo-locale
// reads English.
i18n::Language language_of_index(std::uint8_t language) {
  return language == kPseudoLocale ? i18n::Language::kEnUs : static_cast<i18n::Language>(language);
}

Read<config::Action> translate(const Merged& m, std::uint8_t language) {
  const auto service = required_text(m, "service");
  if (!service) return std::unexpected(service.error());
  const auto target = required_text(m, "target_language");
  if (!target) return std::unexpected(target.error());
  i18n::Language lang = language_of_index(language);
  if (*target != "ui") {
    const auto tagged = i18n::language_from_tag(*target);
    if (!tagged) return invalid("target_language");
    lang = *tagged;
  }
  auto url = translation_template(*service, lang);
  if (!url) return invalid("service");
  return open_url(std::move(*url));
}

// explorer.exe "<path>": a closing backslash is doubled so it does not
// escape the closing quote; a quote in the path cannot be written at all.
Read<config::Action> open_path(const Merged& m, std::uint8_t platform) {
  const auto path = required_text(m, "path");
  if (!path) return std::unexpected(path.error());
  config::LaunchApp launch;
  launch.if_running = config::IfRunning::kRunAgain;
  std::string args;
  if (platform == 0) {
    if (path->find('"') != std::string_view::npos) return invalid("path");
    const std::size_t last = path->find_last_not_of('\\');
    const std::size_t trailing = path->size() - (last == std::string_view::npos ? 0 : last + 1);
    launch.exe = "%SystemRoot%\\explorer.exe";
    // Appended piece by piece: g++ 12 at -O3 reports a false overlap in the
    // prepending insert of `"\"" + std::string(…)`.
    args += '"';
    args += *path;
    args.append(trailing, '\\');
    args += '"';
  } else {
    launch.exe = "/usr/bin/open";
    args = "-- '";
    for (char c : *path) {
      if (c == '\'') {
        args += "'\\''";
      } else {
        args += c;
      }
    }
    args += '\'';
  }
  launch.args = std::move(args);
  return launch;
}

Read<config::Action> open_app(const Merged& m, std::uint8_t platform) {
  const auto app = required_text(m, "app");
  if (!app) return std::unexpected(app.error());
  config::LaunchApp launch;
  launch.exe = std::string(*app);
  if (platform == 0) {
    launch.elevate = m.text("elevate") == "true";
    launch.activate_by_identity = !launch.elevate;
  } else {
    launch.activate_by_identity = true;
  }
  return launch;
}

Read<config::Action> plain_action(const Realization& r, const Merged& m, std::uint8_t platform,
                                  std::uint8_t language) {
  switch (r.kind) {
    case RealizationKind::kKeys:
      return config::KeySequence{std::string(r.payload), config::KeySequenceMode::kDownUp, false};
    case RealizationKind::kWindowOp:
      return config::WindowOp{static_cast<config::WindowOpKind>(r.number), false};
    case RealizationKind::kSystemKey: {
      config::SystemKey key{std::string(r.payload), std::nullopt};
      if (m.has("step")) {
        const auto step = bounded_integer(m, "step", 1, kStepCap);
        if (!step) return std::unexpected(step.error());
        key.step = static_cast<std::uint32_t>(*step);
      }
      return key;
    }
    case RealizationKind::kLaunch: {
      config::LaunchApp launch;
      launch.exe = std::string(r.payload);
      return launch;
    }
    case RealizationKind::kShell:
      return config::Shell{std::string(r.payload)};
    case RealizationKind::kSearch:
      return search(m);
    case RealizationKind::kTranslate:
      return translate(m, language);
    case RealizationKind::kSelectedUrl:
      return open_url(std::string(vars::kSelectedTextRef));
    case RealizationKind::kWebsite: {
      const auto url = required_text(m, "url");
      if (!url) return std::unexpected(url.error());
      return open_url(std::string(*url));
    }
    case RealizationKind::kOpenPath:
      return open_path(m, platform);
    case RealizationKind::kApp:
      return open_app(m, platform);
    default:
      return std::unexpected(PresetStatus{Kind::kNativeOnly, {}, {}});
  }
}

}  // namespace

std::string_view param_default(const ParamDescriptor& descriptor, std::uint8_t language) {
  switch (descriptor.default_kind) {
    case DefaultKind::kFixed:
      return descriptor.default_text;
    case DefaultKind::kSearchEngine:
      return language == 0 ? "baidu" : "google";
    case DefaultKind::kEmpty:
      break;
  }
  return {};
}

PresetParams build_param_defaults(std::span<const ParamDescriptor> descriptors,
                                  std::uint8_t language) {
  PresetParams out;
  for (const ParamDescriptor& d : descriptors) {
    out.insert_or_assign(std::string(d.name), json::Value(param_default(d, language)));
  }
  return out;
}

std::expected<void, PresetStatus> validate_preset_params(const PresetEntry& entry,
                                                         const PresetParams& params) {
  constexpr std::uint8_t kEnglish = static_cast<std::uint8_t>(i18n::Language::kEnUs);
  const Merged merged(entry, params, kEnglish);
  for (const ParamDescriptor& d : entry.params) {
    if (d.condition && merged.text(d.condition->name) != d.condition->value) continue;
    const auto given = params.find(d.name);
    if (given == params.end()) continue;
    if (!given->second.is_string()) return invalid(d.name);
    const std::string& value = given->second.as_string();
    if (d.kind == ParamKind::kBool && value != "true" && value != "false") return invalid(d.name);
    if (d.kind == ParamKind::kChoice &&
        std::ranges::find(d.choices, std::string_view(value), &Choice::value) == d.choices.end()) {
      return invalid(d.name);
    }
  }
  return {};
}

std::expected<Expansion, PresetStatus> expand_preset(std::string_view id,
                                                     const PresetParams& params,
                                                     std::uint8_t platform, std::uint8_t language) {
  const PresetEntry* entry = find_preset(id);
  if (entry == nullptr) return std::unexpected(PresetStatus{Kind::kUnknownId, {}, {}});
  const Realization& r = realization_for(*entry, platform);
  switch (r.kind) {
    case RealizationKind::kUnavailable:
      return std::unexpected(PresetStatus{Kind::kUnsupported, r.payload, {}});
    case RealizationKind::kPending:
      return std::unexpected(PresetStatus{Kind::kPending, r.payload, {}});
    case RealizationKind::kNativeOnly:
      return std::unexpected(PresetStatus{Kind::kNativeOnly, {}, {}});
    default:
      break;
  }
  if (auto valid = validate_preset_params(*entry, params); !valid) {
    return std::unexpected(valid.error());
  }
  // An index beyond the pseudo-locale is no table: it reads as the first one.
  if (language > kPseudoLocale) language = 0;
  const Merged merged(*entry, params, language);
  if (r.kind == RealizationKind::kNative) return native_action(r, merged);
  return plain_action(r, merged, platform, language);
}

std::optional<config::Action> expand_to_action(std::string_view id, const PresetParams& params,
                                               std::uint8_t platform, std::uint8_t language) {
  auto expanded = expand_preset(id, params, platform, language);
  if (!expanded) return std::nullopt;
  if (auto* action = std::get_if<config::Action>(&*expanded)) return std::move(*action);
  return std::nullopt;
}

}  // namespace tw::presets
