#include "core/config/config/config_json.h"

#include <span>

#include "core/config/config/binding_json.h"
#include "core/config/config/detail/table_size.h"
#include "core/config/config/scope_json.h"
#include "core/config/config/settings_json.h"
#include "core/base/json/record.h"

namespace tw::config {

namespace {

constexpr auto kConfig = json::record<Config>(
    "Config", json::field<&Config::version>("version"),
    json::field<&Config::gestures>("gestures").skip_if_empty(),
    json::field<&Config::scopes>("scopes"), json::field<&Config::settings>("settings"));
static_assert(detail::kTableSize<decltype(kConfig)> == 4);

}  // namespace

json::Status read_json(json::Source& in, Config& out) {
  return kConfig.read(in, out);
}
void write_json(json::Writer& out, const Config& value) {
  kConfig.write(out, value);
}

std::string config_to_json(const Config& config, std::uint32_t version) {
  std::string text;
  text.reserve(128);
  json::Writer out(text, json::Layout::kPretty);
  out.begin_object();
  out.key("version");
  out.u64(version);
  // The other members by the record's own rules.
  for (const auto& f : std::span(kConfig.fields()).subspan(1)) {
    if (f.skip_fn && f.skip_fn(config)) continue;
    out.key(f.key);
    f.write_fn(out, config);
  }
  out.end_object();
  return text;
}

}  // namespace tw::config
